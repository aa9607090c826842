// The picture in words as Debian's default voice says it: espeak-ng's own time and phonemes.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "plot/SpeakingTime.h"
#include "plot/SpokenNumbers.h"
#include "plot/Summary.h"
#include "tests/plot/SpokenCases.h"
#include "tests/support/Voice.h"

namespace {

// Every drawing of the corpus and the hard cases, the default first.
std::vector<plot::Facts> Drawings() {
    std::vector<plot::Facts> all = plot::testing::Corpus();
    for (const plot::Facts& f : plot::testing::HardCases())
        all.push_back(f);
    return all;
}

// The article "a" as espeak-ng reads it, a word of its own ("Along" begins
// with the same sound).
const std::regex Article(R"((^|\s)a#(_|\s|$))");

// What Orca says of a summary: a notification.
std::string Announced(const plot::Facts& f) {
    return "notification " + plot::Summary(f);
}

TEST(Speech, EverySummaryIsSaidWithinFifteenSeconds) {
    double longest = 0;
    for (const plot::Facts& f : Drawings()) {
        const std::string said = Announced(f);
        const double seconds = SpeakingTime(said);
        longest = std::max(longest, seconds);
        EXPECT_LE(seconds, 15) << said;
    }
    RecordProperty("longest", std::to_string(longest));
}

TEST(Speech, TheEstimateIsWhatEspeakNgTakes) {
    // The summary and each part's name and description, as Orca says them.
    std::vector<std::string> texts;
    for (const plot::Facts& f : Drawings()) {
        texts.push_back(Announced(f));
        for (const plot::Part& part : plot::Parts(f)) {
            texts.push_back(part.Name + ", 4 of 10.");
            texts.push_back(part.Detail);
        }
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    for (const std::string& text : texts) {
        const double estimate = plot::SpeakingSeconds(text);
        const double seconds = SpeakingTime(text);
        // A summary is cut at its estimate: it may not take espeak-ng much longer.
        EXPECT_LE(seconds - estimate, 1.5) << text;
        EXPECT_LE(estimate - seconds, 1.5) << text;
    }
}

TEST(Speech, NumbersAreReadAsTheirDigitsSayWithThePointAsAWord) {
    const struct {
        double value;
        const char* phonemes; // what espeak-ng must read, in part
    } cases[] = {
        {-37.3, "m'aIn@s T'3:ti s'Ev@n p'OInt Tr'i:"},
        {0.999956, "z'i@roU p'OInt n'aIn n'aIn n'aIn n'aIn f'aIv s'Iks"},
        {123456.7, "tw'Enti Tr'i: T'aUz@nd"},
        {1.5e-300, "w'0n p'OInt f'aIv t'aImz t'En t@ D@ p'aU3 m'aIn@s Tr'i:h'VndrI2d"},
    };
    for (const auto& c : cases) {
        const std::string said = plot::Number(c.value);
        EXPECT_NE(Phonemes(said).find(c.phonemes), std::string::npos)
            << said << ": " << Phonemes(said);
    }
    // Nothing of a summary or a part is read as a symbol's name, nor a
    // corner's letter A as the article; an error may quote what was typed.
    for (const plot::Facts& f : Drawings()) {
        const std::string announced = Announced(f);
        std::string all = announced.substr(0, announced.find("Stopped by the error"));
        for (const plot::Part& part : plot::Parts(f))
            all += " " + part.Name + ", 4 of 10. " + part.Detail + " " + part.Exact;
        const std::string read = Phonemes(all);
        for (const char* misread : {"d'0t", "d0t", "k'oUl@n", "d'aS"})
            EXPECT_EQ(read.find(misread), std::string::npos) << misread << " in " << all;
        EXPECT_FALSE(std::regex_search(read, Article)) << all << "\n" << read;
    }
}

} // namespace
