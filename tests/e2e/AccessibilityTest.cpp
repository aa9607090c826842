// What a screen reader hears from the real binary: the accessibility tree it
// reads through AT-SPI, on a D-Bus session and a display of the test's own,
// under openbox.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/e2e/AccessibilityBus.h"
#include "tests/e2e/ProgramWindows.h"

namespace {

using Object = AccessibilityBus::Object;
using Tree = std::vector<Object>;

const char* const Application = "linear-transform";

// The children of the object at index parent, in order.
std::vector<Object> ChildrenOf(const Tree& tree, std::size_t parent) {
    std::vector<Object> children;
    for (std::size_t i = parent + 1; i < tree.size() && tree[i].depth > tree[parent].depth; ++i) {
        if (tree[i].depth == tree[parent].depth + 1)
            children.push_back(tree[i]);
    }
    return children;
}

// Where an object with this role and name is; tree.size() when nowhere.
std::size_t Find(const Tree& tree, const std::string& role, const std::string& name) {
    const auto found = std::find_if(tree.begin(), tree.end(), [&](const Object& o) {
        return o.role == role && o.name == name;
    });
    return static_cast<std::size_t>(found - tree.begin());
}

std::string Describe(const Tree& tree) {
    std::ostringstream text;
    for (const Object& o : tree)
        text << std::string(2 * static_cast<std::size_t>(o.depth), ' ') << o.role << " \"" << o.name
             << "\" \"" << o.description << "\"" << (o.focused ? " focused" : "")
             << (o.role == "text" ? " holding \"" + o.text + "\"" : "") << "\n";
    return text.str();
}

// The window roles a screen reader announces as windows.
bool IsWindow(const Object& o) {
    return o.role == "frame" || o.role == "window";
}

class ScreenReader : public testing::Test {
protected:
    ScreenReader() : windows(XSession::WindowManager::Openbox) {}

    void SetUp() override {
        ASSERT_TRUE(windows.Start({}, bus.ForProgram())) << "the windows did not appear\n"
                                                         << windows.x.Output();
        // The program joins the bus once its event loop runs.
        ASSERT_TRUE(Heard([](const Tree& t) {
            return Find(t, "image", "Plot") < t.size() && Find(t, "push button", "Draw") < t.size();
        })) << "the program is not on the accessibility bus\n"
            << Describe(tree) << windows.x.Output();
    }

    // Ending it the ordinary way lets the sanitizer build report what the
    // accessibility bridge leaked.
    void TearDown() override {
        if (!windows.x.Running())
            return;
        windows.PressExit();
        EXPECT_EQ(windows.x.WaitForExit(Patience), 0) << windows.x.Output();
    }

    // Waits until what the screen reader hears fits; tree holds it last read.
    template <class Predicate> bool Heard(Predicate fits) {
        return bus.WaitForTree(Application, tree, fits);
    }

    // Types into the field named so, at this point of the panel, and waits
    // until the program has the text: with a screen reader listening, Qt
    // lets it see each key first and delivers the key only on its answer,
    // after clicks that came later.
    void Retype(int px, int py, const std::string& name, const std::string& text) {
        windows.RetypeField(px, py, text);
        EXPECT_TRUE(Heard([&](const Tree& t) {
            const std::size_t field = Find(t, "text", name);
            return field < t.size() && t[field].text == text;
        })) << name
            << " does not hold " << text << "\n"
            << Describe(tree);
    }

    // The plot's description as the screen reader last read it.
    std::string PlotDescription() const {
        const std::size_t plot = Find(tree, "image", "Plot");
        return plot < tree.size() ? tree[plot].description : std::string();
    }

    // Declared first, so that it goes last: the program leaves its bus first.
    AccessibilityBus bus;
    ProgramWindows windows;
    Tree tree;
};

TEST_F(ScreenReader, HearsBothWindowsAndEveryFieldByName) {
    ASSERT_FALSE(tree.empty());
    const std::vector<Object> windowsHeard = ChildrenOf(tree, 0);
    std::vector<std::string> names;
    for (const Object& w : windowsHeard) {
        EXPECT_TRUE(IsWindow(w)) << w.name << " is a " << w.role;
        names.push_back(w.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Control panel", "Linear Transform"}))
        << Describe(tree);

    // The fields in the panel's design order, each with its own name.
    const auto panelAt = std::find_if(tree.begin(), tree.end(), [](const Object& o) {
        return IsWindow(o) && o.name == "Control panel";
    });
    const auto panel = static_cast<std::size_t>(panelAt - tree.begin());
    ASSERT_LT(panel, tree.size()) << Describe(tree);
    std::vector<std::string> fields;
    for (const Object& o : ChildrenOf(tree, panel)) {
        if (o.role == "text") {
            fields.push_back(o.name);
            EXPECT_FALSE(o.description.empty()) << o.name;
        }
        if (o.role == "push button") {
            EXPECT_FALSE(o.description.empty()) << o.name;
        }
    }
    const std::vector<std::string> expected = {
        "x from", "x to", "y from", "y to", "A's x", "A's y", "B's x", "B's y", "C's x", "C's y",
        "M1,1",   "M1,2", "M1,3",   "M2,1", "M2,2",  "M2,3",  "M3,1",  "M3,2",  "M3,3"};
    EXPECT_EQ(fields, expected) << Describe(tree);

    // The plot, named, and empty before the first Draw.
    EXPECT_EQ(PlotDescription(), "Empty plot.") << Describe(tree);
}

TEST_F(ScreenReader, HearsWhatTheDrawDrewAndIsToldWhenItChanges) {
    for (const FieldEntry& field : TurnAndMove)
        Retype(field.X, field.Y, field.Name, field.Text);
    bus.DescriptionChanges();
    windows.PressDraw();

    const std::string& drawn = TurnAndMoveSummary;
    EXPECT_TRUE(Heard([&](const Tree&) { return PlotDescription() == drawn; }))
        << PlotDescription();

    // The change is announced, so a screen reader need not look for it.
    std::vector<AccessibilityBus::Announcement> announced;
    const bool told = Poll(
        [&] {
            for (const auto& a : bus.DescriptionChanges())
                announced.push_back(a);
            return std::any_of(announced.begin(), announced.end(), [&](const auto& a) {
                return a.name == "Plot" && a.description == drawn;
            });
        },
        Patience);
    EXPECT_TRUE(told) << announced.size() << " announcements";

    // Coming to the plot window, the screen reader lands on the plot.
    windows.x.Focus(windows.plot);
    EXPECT_TRUE(Heard([&](const Tree& t) {
        return std::any_of(t.begin(), t.end(), [&](const Object& o) {
            return o.focused && o.role == "image" && o.name == "Plot" && o.description == drawn;
        });
    })) << Describe(tree);

    // Its parts, each exact, as its children.
    const std::size_t plot = Find(tree, "image", "Plot");
    ASSERT_LT(plot, tree.size());
    std::vector<std::string> parts;
    for (const Object& o : ChildrenOf(tree, plot))
        parts.push_back(o.role + ": " + o.name + ": " + o.description);
    ASSERT_EQ(parts.size(), 10u) << Describe(tree);
    EXPECT_EQ(parts[0],
              "list item: x axis, 1 of 10: Along y 0, x from minus 60 to 60, in view, "
              "ticks at whole multiples of 10 to the power 1, labelled with the multiple, "
              "factor label 10 to the power 1.");
    EXPECT_EQ(parts[8], "list item: image of corner B, x minus 28 point 3, y 18 point 7, 9 of 10: "
                        "In view.");
}

TEST_F(ScreenReader, AfterTheErrorBoxTheFocusedFieldSaysWhichItIs) {
    Retype(98 + 20, 143 + 10, "B's y", "1,5");
    windows.PressDraw();
    ASSERT_TRUE(windows.x.FindWindow("linear-transform")) << "no error box";
    // The box is heard as an alert that names the field and quotes the
    // text, with a stop icon named for what it means.
    EXPECT_TRUE(Heard([&](const Tree& t) {
        const bool text = std::any_of(t.begin(), t.end(), [](const Object& o) {
            return o.role == "label" && o.name.find("B's y: '") != std::string::npos &&
                   o.name.find("1,5") != std::string::npos &&
                   o.name.find("is not a valid number.") != std::string::npos;
        });
        return text && Find(t, "image", "Error") < t.size();
    })) << Describe(tree);

    windows.x.Key("Return");
    ASSERT_TRUE(windows.x.WaitUntilGone("linear-transform"));
    EXPECT_TRUE(Heard([](const Tree& t) {
        return std::any_of(t.begin(), t.end(), [](const Object& o) {
            return o.focused && o.role == "text" && o.name == "B's y";
        });
    })) << Describe(tree);
    EXPECT_EQ(PlotDescription(),
              "Empty plot. Stopped by the error B's y, '1,5' is not a valid number.");
}

TEST_F(ScreenReader, APasteTooLongForAFieldIsRefusedAloudAndTheFieldKeepsItsText) {
    Retype(46 + 20, 117 + 10, "A's x", "-20");
    const auto [ax, ay] = windows.OnPanel(46 + 20, 117 + 10);
    windows.x.Paste(ax, ay, std::string(1'000'001, '7'));
    EXPECT_TRUE(Heard([](const Tree& t) {
        return Find(t, "notification",
                    "Nothing inserted into A's x: a field holds at most a million characters.") <
               t.size();
    })) << Describe(tree);
    const std::size_t field = Find(tree, "text", "A's x");
    ASSERT_LT(field, tree.size()) << Describe(tree);
    EXPECT_EQ(tree[field].text, "-20");
}

} // namespace
