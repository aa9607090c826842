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
#include <regex>
#include <sstream>

#include "OrcaSession.h"
#include "ProgramWindows.h"

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The fields and buttons in the panel's tab order, from Draw on, with what
// Orca calls their kind.
const std::vector<std::pair<std::string, std::string>> TabOrder = {
    {"A x", "text"},        {"A y", "text"},         {"B x", "text"},  {"B y", "text"},
    {"C y", "text"},        {"Exit", "push button"}, {"C x", "text"},  {"x from", "text"},
    {"x to", "text"},       {"y from", "text"},      {"y to", "text"}, {"M11", "text"},
    {"M12", "text"},        {"M13", "text"},         {"M21", "text"},  {"M22", "text"},
    {"M23", "text"},        {"M31", "text"},         {"M32", "text"},  {"M33", "text"},
    {"Draw", "push button"}};

class WithOrca : public testing::Test {
protected:
    WithOrca() : windows(XSession::WindowManager::Openbox), orca(windows.x.DisplayName()) {}

    void SetUp() override {
        launched = orca.Spoken().size();
        launchedLog = orca.Log().size();
        ASSERT_TRUE(windows.Start({}, orca.ForProgram())) << "the windows did not appear\n"
                                                          << windows.x.Output();
        // The panel is shown last and active, with the focus on Draw.
        ASSERT_TRUE(orca.WaitForSpeech(
            launched, [](const std::string& s) { return s == "Draw push button."; }))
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

    ProgramWindows windows;
    OrcaSession orca;
    std::size_t launched = 0;
    std::size_t launchedLog = 0;
};

TEST_F(WithOrca, EveryTabIsHeardWithTheNewControlsOwnName) {
    for (const auto& [name, kind] : TabOrder) {
        const std::size_t from = orca.Spoken().size();
        // The first words about a control after the Tab are its name and kind.
        const auto heard = PressAndHear("Tab", [&](const std::string& s) {
            return std::any_of(TabOrder.begin(), TabOrder.end(), [&](const auto& control) {
                return StartsWith(s, control.first + " " + control.second);
            });
        });
        ASSERT_TRUE(heard) << "after the Tab to " << name << " Orca named no control\n"
                           << orca.Transcript(from);
        EXPECT_EQ(*heard, name + " " + kind + ".") << orca.Transcript(from);
    }
}

} // namespace
