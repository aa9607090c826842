#include "plot/SpeakingTime.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace plot {

namespace {

// Fitted to espeak-ng 1.51's times at 175 words a minute for some 1,000
// summaries and parts of many drawings: seconds a letter, a word, a full
// stop, a comma, and once for the text.
constexpr double LetterSeconds = 0.0267;
constexpr double WordSeconds = 0.177;
constexpr double StopSeconds = 0.5884;
constexpr double CommaSeconds = 0.0524;
constexpr double StartSeconds = 0.1322;

// Words and their letters, as a voice says them.
struct Said {
    int Letters = 0;
    int Words = 0;
    Said& operator+=(Said other) {
        Letters += other.Letters;
        Words += other.Words;
        return *this;
    }
};

// A whole number below a thousand in English words, as espeak-ng says it
// ("three hundred and five").
Said SmallNumber(int n) {
    static constexpr std::array<int, 20> ones = {4, 3, 3, 5, 4, 4, 3, 5, 5, 4,
                                                 3, 6, 6, 8, 8, 7, 7, 9, 8, 8};
    static constexpr std::array<int, 10> tens = {0, 0, 6, 6, 5, 5, 5, 7, 6, 6};
    Said said;
    if (n >= 100) {
        said += {ones[static_cast<std::size_t>(n / 100)] + 7, 2}; // "hundred"
        n %= 100;
        if (n == 0)
            return said;
        said += {3, 1}; // "and"
    }
    if (n < 20)
        return said += {ones[static_cast<std::size_t>(n)], 1};
    said += {tens[static_cast<std::size_t>(n / 10)], 1};
    if (n % 10)
        said += {ones[static_cast<std::size_t>(n % 10)], 1};
    return said;
}

// A run of digits read as a number: groups of three with "thousand",
// "million" and beyond between them.
Said Number(std::string_view digits) {
    static constexpr std::array<int, 7> scales = {0, 8, 7, 7, 8, 11, 11};
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.size() > 3 * scales.size()) // said digit by digit
        return {static_cast<int>(digits.size()) * 4, static_cast<int>(digits.size())};
    Said said;
    std::size_t group = (digits.size() + 2) / 3;
    std::size_t at = 0;
    const std::size_t first = digits.size() - 3 * (group - 1);
    for (std::size_t length = first; group > 0; --group, at += length, length = 3) {
        int value = 0;
        for (const char c : digits.substr(at, length))
            value = value * 10 + (c - '0');
        if (value == 0 && digits.size() > 1)
            continue;
        // A last group below a hundred after a greater one takes "and".
        if (group == 1 && at > 0 && value < 100)
            said += {3, 1};
        said += SmallNumber(value);
        if (group > 1)
            said += {scales[group - 1], 1};
    }
    return said;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Characters, not bytes: a continuation byte of UTF-8 adds none.
int Characters(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

double SpeakingSeconds(std::string_view text) {
    Said said;
    int stops = 0;
    int commas = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view word = text.substr(at, end - at);
        at = end;
        while (!word.empty() && (word.back() == '.' || word.back() == ',')) {
            ++(word.back() == '.' ? stops : commas);
            word.remove_suffix(1);
        }
        if (!word.empty() && std::all_of(word.begin(), word.end(), IsDigit))
            said += Number(word);
        else if (!word.empty())
            said += {Characters(word), 1};
    }
    return StartSeconds + LetterSeconds * said.Letters + WordSeconds * said.Words +
           StopSeconds * stops + CommaSeconds * commas;
}

} // namespace plot
