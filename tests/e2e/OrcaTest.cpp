// What a blind user hears from the real binary through Debian's own screen
// reader: Orca, with speech-dispatcher and its default voice settings, on a
// D-Bus session, a display and openbox of the test's own. What Orca speaks
// is read from its debug log.
//
// With a screen reader running, Qt hands every key to the accessibility
// registry and delivers it only once the registry has answered, so these
// tests press one key at a time and wait until Orca has spoken what that key
// caused before they press the next, as a listener does.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/e2e/OrcaSession.h"
#include "tests/e2e/ProgramWindows.h"
#include "tests/support/Voice.h"

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The text without the invisible marks that set a box's sentence and its
// quote apart: left-to-right mark, first strong isolate, pop directional isolate.
std::string WithoutMarks(std::string text) {
    for (const char* mark : {"\u200E", "\u2068", "\u2069"}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.erase(at, std::string(mark).size());
    }
    return text;
}

// The words of a text as a voice gets them: without the marks that lay out
// a box's sentence and the quotes around what it quotes, which
// speech-dispatcher drops.
std::string Words(std::string text) {
    text = WithoutMarks(text);
    std::istringstream in(text);
    std::string words;
    for (std::string word; in >> word;) {
        while (!word.empty() && word.front() == '\'')
            word.erase(0, 1);
        while (!word.empty() && word.back() == '\'')
            word.pop_back();
        if (!word.empty())
            words += (words.empty() ? "" : " ") + word;
    }
    return words;
}

// What the speech module was given, an utterance an entry: a line and
// those after it that go on with it, which start with a space (the module
// takes a long text a sentence at a time).
std::vector<std::string> ModuleTexts(const std::string& sounded) {
    std::istringstream lines(sounded);
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);) {
        if (!texts.empty() && !line.empty() && line.front() == ' ')
            texts.back() += line;
        else
            texts.push_back(line);
    }
    return texts;
}

// How many lines of Orca's debug log contain part, and also also.
int CountLines(const std::string& log, const std::string& part, const std::string& also = {}) {
    int count = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        count += Contains(line, part) && Contains(line, also) ? 1 : 0;
    return count;
}

// What the field of this name holds, as the text changes Orca has been told
// of since offset from of its debug log give it: "EVENT MANAGER:
// object:text-changed:insert for [text | M2,1] in [application | …] (offset,
// length, text)". The field is taken as empty before the first change.
std::string FieldText(const std::string& log, std::size_t from, const std::string& name) {
    static const std::regex change(
        R"(EVENT MANAGER: object:text-changed:(insert|delete) for \[text \| ([^\]]*)\] in .* \((\d+), (\d+), (.*)\)$)");
    std::string text;
    std::istringstream lines(log.substr(std::min(from, log.size())));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, change) || m[2] != name)
            continue;
        const auto offset = std::min<std::size_t>(std::stoul(m[3]), text.size());
        if (m[1] == "insert")
            text.insert(offset, m[5].str());
        else
            text.erase(offset, std::stoul(m[4]));
    }
    return text;
}

// Draw's description, the last that Orca says of the button.
const std::string DrawDoes = "Draws the axes, the triangle and its image in the plot window.";

// What Orca says of each field and button in the panel's tab order, from
// Draw on: its name and kind, a field's value, selected as Tab selects it,
// and its description.
const std::vector<std::vector<std::string>> TabOrder = {
    {"A's x text.", "-20 selected.", "x of vertex A."},
    {"A's y text.", "-10 selected.", "y of vertex A."},
    {"B's x text.", "10 selected.", "x of vertex B."},
    {"B's y text.", "50 selected.", "y of vertex B."},
    {"C's y text.", "25 selected.", "y of vertex C."},
    {"Exit push button.", "Closes both windows and ends the program."},
    {"C's x text.", "30 selected.", "x of vertex C."},
    {"x from text.", "-60 selected.", "left end of the x range."},
    {"x to text.", "60 selected.", "right end of the x range."},
    {"y from text.", "-60 selected.", "bottom end of the y range."},
    {"y to text.", "60 selected.", "top end of the y range."},
    {"M1,1 text.", "1 selected.", "matrix row 1, column 1."},
    {"M1,2 text.", "0 selected.", "matrix row 1, column 2."},
    {"M1,3 text.", "0 selected.", "matrix row 1, column 3."},
    {"M2,1 text.", "0 selected.", "matrix row 2, column 1."},
    {"M2,2 text.", "1 selected.", "matrix row 2, column 2."},
    {"M2,3 text.", "0 selected.", "matrix row 2, column 3."},
    {"M3,1 text.", "0 selected.", "matrix row 3, column 1."},
    {"M3,2 text.", "0 selected.", "matrix row 3, column 2."},
    {"M3,3 text.", "1 selected.", "matrix row 3, column 3."},
    {"Draw push button.", DrawDoes}};

class WithOrca : public testing::Test {
protected:
    WithOrca() : windows(XSession::WindowManager::Openbox), orca(windows.x.DisplayName()) {}

    void SetUp() override {
        launched = orca.Spoken().size();
        launchedLog = orca.Log().size();
        ASSERT_TRUE(windows.Start({}, orca.ForProgram())) << "the windows did not appear\n"
                                                          << windows.x.Output();
        // The panel is shown last and active, with the focus on Draw; what
        // Orca says of it ends with what Draw does, and only then does a test
        // press a key, as a listener would.
        ASSERT_TRUE(
            orca.WaitForSpeech(launched, [](const std::string& s) { return s == DrawDoes; }))
            << "the start was not heard\n"
            << orca.Transcript(launched) << windows.x.Output();
    }

    void TearDown() override {
        if (!windows.x.Running())
            return;
        windows.PressExit();
        EXPECT_EQ(windows.x.WaitForExit(Patience), 0) << windows.x.Output();
    }

    // Presses keys (xdotool's names) and waits until Orca says something that
    // fits; what it said, or nothing on a time-out.
    std::optional<std::string> PressAndHear(const std::string& keys,
                                            const std::function<bool(const std::string&)>& fits) {
        const std::size_t from = orca.Spoken().size();
        windows.x.Key(keys);
        const auto heard = orca.WaitForSpeech(from, fits);
        if (!heard)
            return std::nullopt;
        return orca.Spoken()[*heard];
    }

    // Replaces the text of the field of this name at this point of the panel
    // and waits until the field holds it: with a screen reader running, Qt
    // delivers each key only once the registry has answered, after clicks
    // that came later.
    void Retype(int px, int py, const std::string& name, const std::string& text) {
        const std::size_t from = orca.Log().size();
        windows.RetypeField(px, py, text);
        EXPECT_TRUE(Poll([&] { return FieldText(orca.Log(), from, name) == text; }, Patience))
            << name << " does not hold " << text << " but " << FieldText(orca.Log(), from, name);
    }

    ProgramWindows windows;
    OrcaSession orca;
    std::size_t launched = 0;
    std::size_t launchedLog = 0;
};

// Each Tab is heard once, the control's name first and a field's value as
// it stands: nothing before the name, nothing of the control left.
TEST_F(WithOrca, EveryTabIsHeardNameFirstWithTheValueTheFieldHolds) {
    const auto heardAfter = [&](const std::string& keys, const std::vector<std::string>& words) {
        const std::size_t from = orca.Spoken().size();
        windows.x.Key(keys);
        if (!orca.WaitForSpeech(from, [&](const std::string& s) { return s == words.back(); }))
            return false;
        // What the keys echo aside: Orca says a key's name with a space after it.
        std::vector<std::string> heard;
        const std::vector<std::string> spoken = orca.Spoken();
        for (std::size_t i = from; i < spoken.size(); ++i) {
            if (spoken[i].empty() || spoken[i].back() != ' ')
                heard.push_back(spoken[i]);
        }
        EXPECT_EQ(heard, words) << orca.Transcript(from);
        return true;
    };
    for (const std::vector<std::string>& words : TabOrder) {
        ASSERT_TRUE(heardAfter("Tab", words)) << "after the Tab to " << words.front() << "\n"
                                              << orca.Transcript(launched);
    }
    // Back again from Draw.
    ASSERT_TRUE(heardAfter("shift+Tab", TabOrder[TabOrder.size() - 2]))
        << orca.Transcript(launched);

    // What the voice was given reads as meant: no letter A as the article
    // ("A x" was), no value's sign or point as a symbol's name.
    const std::string read = Phonemes(orca.Sounded());
    EXPECT_FALSE(std::regex_search(read, std::regex(R"((^|\s)a#(_|\s|$))"))) << read;
    for (const char* misread : {"d'0t", "d0t", "k'oUl@n", "d'aS"})
        EXPECT_EQ(read.find(misread), std::string::npos) << misread << "\n" << orca.Sounded();
    EXPECT_NE(read.find("'eIz 'Eks t'Ekst"), std::string::npos) << read; // "A's x text"
}

TEST_F(WithOrca, TheStartIsQuiet) {
    // A Tab after the start: what Orca heard before it is the start.
    const auto ax =
        PressAndHear("Tab", [](const std::string& s) { return StartsWith(s, "A's x"); });
    ASSERT_TRUE(ax) << orca.Transcript(launched);
    std::vector<std::string> start;
    const std::vector<std::string> spoken = orca.Spoken();
    for (std::size_t i = launched; i < spoken.size() && !StartsWith(spoken[i], "A's x"); ++i)
        start.push_back(spoken[i]);
    EXPECT_EQ(std::count(start.begin(), start.end(), "Draw push button."), 1)
        << orca.Transcript(launched);
    for (const std::string& s : start)
        EXPECT_FALSE(Contains(s, "Plot") || Contains(s, "Linear Transform")) << s;

    // One window is activated, and the focus settles once, on Draw.
    const std::string log = orca.Log();
    const std::size_t tab =
        log.find("Queueing object:state-changed:focused [text | A's x] (1", launchedLog);
    ASSERT_NE(tab, std::string::npos);
    const std::string startLog = log.substr(launchedLog, tab - launchedLog);
    EXPECT_EQ(CountLines(startLog, "Queueing window:activate"), 1) << orca.Transcript(launched);
    const std::string focused = "Queueing object:state-changed:focused [";
    EXPECT_EQ(CountLines(startLog, focused, "] (1,"), 1) << orca.Transcript(launched);
    EXPECT_EQ(CountLines(startLog, focused + "push button | Draw] (1"), 1);
}

TEST_F(WithOrca, DrawPressedFromTheKeyboardIsHeardAsAShortSummary) {
    const auto first =
        PressAndHear("space", [](const std::string& s) { return StartsWith(s, "notification "); });
    ASSERT_TRUE(first) << orca.Transcript(launched);
    EXPECT_EQ(*first, "notification x and y from minus 60 to 60. Axes in view, factor 10 to the "
                      "power 1. Triangle in view. Image lies exactly on the triangle.");

    // A turn by 60 degrees and a shift, typed in; then Tab round to Draw.
    for (const FieldEntry& field : TurnAndMove)
        Retype(field.X, field.Y, field.Name, field.Text);
    const std::size_t tabbed = orca.Spoken().size();
    for (const char* next : {"M3,3 text", "Draw push button"}) {
        ASSERT_TRUE(PressAndHear("Tab", [&](const std::string& s) { return StartsWith(s, next); }))
            << orca.Transcript(launched);
    }
    // On a busy machine Orca may echo a key after it has spoken what the key
    // led to, and an echo stops what is being said: Draw is pressed once
    // both Tabs are echoed, as a listener waits for the voice to finish.
    ASSERT_TRUE(Poll(
        [&] {
            const std::vector<std::string> spoken = orca.Spoken();
            return std::count(spoken.begin() + static_cast<std::ptrdiff_t>(tabbed), spoken.end(),
                              std::string("tab ")) >= 2;
        },
        Patience))
        << orca.Transcript(launched);
    const auto turned =
        PressAndHear("Return", [](const std::string& s) { return StartsWith(s, "notification "); });
    ASSERT_TRUE(turned) << orca.Transcript(launched);
    EXPECT_EQ(*turned, "notification " + TurnAndMoveSummary);

    // What the voice was given of each summary, in the pieces the speech
    // module takes it in, is its words as written and takes espeak-ng at
    // most 15 seconds.
    for (const std::string& summary :
         {std::string("notification x and y from minus 60 to 60. Axes in view, factor 10 to the "
                      "power 1. Triangle in view. Image lies exactly on the triangle."),
          "notification " + TurnAndMoveSummary}) {
        std::string given;
        ASSERT_TRUE(Poll(
            [&] {
                for (const std::string& text : ModuleTexts(orca.Sounded())) {
                    if (Words(text) == Words(summary))
                        given = text;
                }
                return !given.empty();
            },
            Patience))
            << summary << "\n"
            << orca.Sounded();
        EXPECT_LE(SpeakingTime(given), 15) << given;
    }
}

// Coming back to the plot lands on its first part, not on the summary
// again; the parts are rounded, exact on Enter, and the ends of the list
// say so. The part being read is outlined on the screen.
TEST_F(WithOrca, ThePlotsPartsAreHeardRoundedFirstAndExactOnRequest) {
    ASSERT_TRUE(PressAndHear("space", [](const std::string& s) {
        return StartsWith(s, "notification ");
    })) << orca.Transcript(launched);
    const std::size_t from = orca.Spoken().size();
    windows.x.Activate(windows.plot);
    const std::string detail =
        "Along y 0, x from minus 60 to 60, in view, ticks at whole multiples "
        "of 10 to the power 1, labelled with the multiple, factor label 10 "
        "to the power 1.";
    ASSERT_TRUE(orca.WaitForSpeech(from, [&](const std::string& s) { return s == detail; }))
        << orca.Transcript(from);
    std::vector<std::string> heard = orca.Spoken();
    heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(from));
    EXPECT_EQ(heard, (std::vector<std::string>{"Linear Transform frame.", "Plot image",
                                               "x axis, 1 of 10.", detail}))
        << orca.Transcript(from);

    const std::vector<std::pair<const char*, std::string>> steps = {
        {"Down", "y axis, 2 of 10."},
        {"End", "image of corner C, x 30, y 25, 10 of 10."},
        {"Down", "notification End of the list."},
        {"Return", "notification image of corner C, exactly x 30, y 25."},
        {"Home", "x axis, 1 of 10."},
        {"Up", "notification Start of the list."},
        {"Right", "y axis, 2 of 10."},
        {"Right", "triangle, 3 of 10."},
        {"Right", "corner A, x minus 20, y minus 10, 4 of 10."},
        {"space", "notification corner A, exactly x minus 20, y minus 10."},
    };
    for (const auto& [key, words] : steps) {
        ASSERT_TRUE(PressAndHear(key, [&](const std::string& s) { return s == words; }))
            << key << " to " << words << "\n"
            << orca.Transcript(from);
    }
    // Corner A at (167, 292) is outlined two pixels beyond its 7 × 7 box.
    EXPECT_TRUE(windows.PlotShows(167 - 3 - 2, 292, {0, 0, 0})) << "no outline";
    EXPECT_TRUE(windows.PlotShows(167 + 3 + 2, 292, {0, 0, 0})) << "no outline";
}

// An error of the Draw command: what is typed, the box's sentence as
// Orca says it with the box's button, what the announcement says of what
// was drawn before it (nothing, when nothing was), and what is named after
// OK, the field at fault with its text or else Draw.
struct DrawError {
    const char* name;
    std::vector<FieldEntry> typed;
    std::string sentence;
    std::string announced;
    std::vector<std::string> afterOk;
};

const DrawError DrawErrors[] = {
    {"NotANumber",
     {{156 + 20, 143 + 10, "M2,1", "12abc"}},
     "M2,1, '12abc' is not a valid number.",
     "",
     {"M2,1 text.", "12abc selected.", "matrix row 2, column 1."}},
    {"Overflow",
     {{208 + 20, 117 + 10, "M1,2", "1e400"}},
     "M1,2, Floating point overflow.",
     "",
     {"M1,2 text.", "1e400 selected.", "matrix row 1, column 2."}},
    {"DivisionByZero",
     {{208 + 20, 33 + 10, "x from", "60"}, {260 + 20, 33 + 10, "x to", "-60"}},
     "Floating point division by zero.",
     "notification x from 60 to minus 60, y from minus 60 to 60. x axis in view, without ticks. "
     "Stopped by the error Floating point division by zero.",
     {"Draw push button.", DrawDoes}},
    {"InvalidOperation",
     {{46 + 20, 117 + 10, "A's x", "1e9"}},
     "Invalid floating point operation.",
     "notification x and y from minus 60 to 60. Axes in view, factor 10 to the power 1. "
     "Stopped by the error Invalid floating point operation.",
     {"Draw push button.", DrawDoes}},
};

void PrintTo(const DrawError& error, std::ostream* out) {
    *out << error.name;
}

// However Draw is pressed, the box's sentence is heard, once, and after OK
// the field at fault is named with the text it holds. Orca 43 handles a
// click it is late with after the box has opened, takes the box for a
// window it has already presented and says nothing of it: the sentence
// must not depend on that. What was drawn before the error is heard first.
class TheErrorBox : public WithOrca,
                    public testing::WithParamInterface<std::tuple<const char*, DrawError>> {};

TEST_P(TheErrorBox, IsHeardOnceWithTheFieldsName) {
    const auto& [press, error] = GetParam();
    for (const FieldEntry& field : error.typed)
        Retype(field.X, field.Y, field.Name, field.Text);
    if (std::string(press) != "click") {
        for (int tab = 0; tab < 21; ++tab) {
            const auto named = PressAndHear("Tab", [](const std::string& s) {
                return EndsWith(s, " text.") || EndsWith(s, " push button.");
            });
            ASSERT_TRUE(named) << orca.Transcript(launched);
            if (*named == "Draw push button.")
                break;
        }
    }
    const std::size_t from = orca.Spoken().size();
    const auto isSentence = [&](const std::string& s) { return WithoutMarks(s) == error.sentence; };
    if (std::string(press) == "click")
        windows.PressDraw();
    else
        windows.x.Key(press);
    ASSERT_TRUE(orca.WaitForSpeech(from, isSentence)) << orca.Transcript(from);
    // The voice is given the sentence, before the next key could stop it.
    EXPECT_TRUE(Poll(
        [&] {
            std::istringstream lines(orca.Sounded());
            for (std::string line; std::getline(lines, line);) {
                if (Words(line) == Words(error.sentence))
                    return true;
            }
            return false;
        },
        Patience))
        << orca.Sounded();
    // After OK, the field at fault has the focus and is named with its text.
    const std::size_t ok = orca.Spoken().size();
    windows.x.Key("Return");
    ASSERT_TRUE(orca.WaitForSpeech(ok, [&](const std::string& s) {
        return s == error.afterOk.back();
    })) << orca.Transcript(from);
    std::vector<std::string> spoken = orca.Spoken();
    const auto count = [&](std::size_t begin, std::size_t end, const auto& fits) {
        return std::count_if(spoken.begin() + static_cast<std::ptrdiff_t>(begin),
                             spoken.begin() + static_cast<std::ptrdiff_t>(end), fits);
    };
    EXPECT_EQ(count(from, ok, isSentence), 1) << orca.Transcript(from);
    EXPECT_EQ(count(from, ok, [&](const std::string& s) { return s == error.announced; }),
              error.announced.empty() ? 0 : 1)
        << orca.Transcript(from);
    const auto named = std::find(spoken.begin() + static_cast<std::ptrdiff_t>(ok), spoken.end(),
                                 error.afterOk.front());
    ASSERT_NE(named, spoken.end()) << orca.Transcript(ok);
    EXPECT_EQ(std::vector<std::string>(named, spoken.end()), error.afterOk) << orca.Transcript(ok);
    // And what the voice was given reads right.
    for (const char* misread : {" dash ", " colon", " dot "})
        EXPECT_EQ(orca.Sounded().find(misread), std::string::npos) << misread << "\n"
                                                                   << orca.Sounded();
}

INSTANTIATE_TEST_SUITE_P(
    WithOrca, TheErrorBox,
    testing::Combine(testing::Values("click", "space", "Return"), testing::ValuesIn(DrawErrors)),
    [](const testing::TestParamInfo<std::tuple<const char*, DrawError>>& info) {
        const std::string press = std::get<0>(info.param);
        return std::string(std::get<1>(info.param).name) + (press == "click"   ? "Click"
                                                            : press == "space" ? "Space"
                                                                               : "Enter");
    });

TEST_F(WithOrca, AFieldClickedWithTheMouseIsHeardAsATabWouldHaveIt) {
    for (const auto& [px, py, name, heard] :
         {std::tuple{208 + 20, 143 + 10, "M2,2", "M2,2 text, 1, matrix row 2, column 2."},
          std::tuple{46 + 20, 169 + 10, "C's x", "C's x text, 30, x of vertex C."}}) {
        const std::size_t from = orca.Spoken().size();
        windows.ClickPanel(px, py);
        const auto said =
            orca.WaitForSpeech(from, [&](const std::string& s) { return Contains(s, name); });
        ASSERT_TRUE(said) << name << "\n" << orca.Transcript(from);
        EXPECT_EQ(orca.Spoken()[*said], std::string("notification ") + heard)
            << orca.Transcript(from);
    }
}

} // namespace
