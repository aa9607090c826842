// Where a screen reader and a magnifier are told the real binary's windows and controls are,
// through AT-SPI, against where the window system shows them, on screens scaled or not: the
// program on a display, a D-Bus session and an openbox of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/AccessibilityBus.h"
#include "tests/e2e/ProgramWindows.h"
#include "tests/e2e/Scaling.h"

namespace {

using Object = AccessibilityBus::Object;
using Tree = std::vector<Object>;

const char* const Application = "linear-transform";
// The error box's title, the application's.
const char* const BoxTitle = "linear-transform";
// The box's caption as a screen reader is given it, without the dash.
const char* const BoxName = "linear transform";

const Scaling Unscaled{"Unscaled", {}, "", 1};

// An object with a place, where it is told to be in its top-level window.
struct Placed {
    std::string window; // the top-level window's name, which is its title
    std::string role;
    std::string name;
    AccessibilityBus::Extents extents;
    bool leaf;
};

// A tooltip comes and goes as the pointer rests; it is left out.
std::vector<Placed> PlacesIn(const Tree& tree) {
    std::vector<Placed> places;
    std::string window;
    bool tooltip = false;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const Object& o = tree[i];
        if (o.depth == 1) {
            window = o.name;
            tooltip = o.role == "tool tip";
        }
        if (tooltip || !o.extents || o.extents->width <= 0 || o.extents->height <= 0)
            continue;
        const bool leaf = i + 1 == tree.size() || tree[i + 1].depth <= o.depth;
        places.push_back({window, o.role, o.name, *o.extents, leaf});
    }
    return places;
}

std::string Describe(const std::vector<Placed>& places) {
    std::ostringstream text;
    for (const Placed& p : places)
        text << p.window << ": " << p.role << " \"" << p.name << "\" at (" << p.extents.x << ", "
             << p.extents.y << "), " << p.extents.width << " x " << p.extents.height << "\n";
    return text.str();
}

// A rectangle of the screen in device pixels, not rounded.
struct Area {
    double x, y, width, height;
    bool Holds(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The program on a scaled screen, heard through AT-SPI.
class Session {
public:
    explicit Session(const Scaling& scaling)
        : m_ratio(scaling.Ratio),
          m_windows(XSession::WindowManager::Openbox, XSession::ScreenSize{2560, 1600}) {
        if (!scaling.Resources.empty())
            m_windows.x.SetResources(scaling.Resources);
        EnvironmentChanges environment = bus.ForProgram();
        environment.insert(environment.end(), scaling.Environment.begin(),
                           scaling.Environment.end());
        m_started = m_windows.Start({}, environment) && Heard([](const Tree& t) {
                        return std::any_of(t.begin(), t.end(), [](const Object& o) {
                            return o.role == "push button" && o.name == "Draw";
                        });
                    });
    }
    // Ending it the ordinary way lets the sanitizer build report what the
    // accessibility bridge leaked.
    ~Session() {
        if (!m_windows.x.Running())
            return;
        if (m_windows.x.Shows(BoxTitle)) {
            m_windows.x.Key("Return");
            m_windows.x.WaitUntilGone(BoxTitle);
        }
        m_windows.ClickPanel(Device(78 + 29), Device(7 + 13));
        EXPECT_EQ(m_windows.x.WaitForExit(Patience), 0) << m_windows.x.Output();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Started() const { return m_started; }
    std::string Output() const { return m_windows.x.Output(); }

    // Draw with the fields as they start, once the plot's parts are heard.
    bool Draw() {
        m_windows.ClickPanel(Device(13 + 29), Device(7 + 13));
        return Heard([](const Tree& t) {
            const auto plot = std::find_if(t.begin(), t.end(), [](const Object& o) {
                return o.role == "image" && o.name == "Plot";
            });
            return plot != t.end() && std::count_if(t.begin(), t.end(), [](const Object& o) {
                                          return o.role == "list item";
                                      }) == 10;
        });
    }
    // Draw with a text that is not a number in B's y, once the box is heard.
    bool OpenErrorBox() {
        m_windows.RetypeField(Device(98 + 20), Device(143 + 10), "1,5");
        if (!Heard([](const Tree& t) {
                return std::any_of(t.begin(), t.end(), [](const Object& o) {
                    return o.role == "text" && o.name == "B's y" && o.text == "1,5";
                });
            }))
            return false;
        m_windows.ClickPanel(Device(13 + 29), Device(7 + 13));
        return m_windows.x.FindWindow(BoxTitle).has_value() && Heard([](const Tree& t) {
                   return std::any_of(t.begin(), t.end(),
                                      [](const Object& o) {
                                          return o.role == "push button" && o.name == "OK";
                                      }) &&
                          std::any_of(t.begin(), t.end(), [](const Object& o) {
                              return o.role == "image" && o.name == "Error";
                          });
               });
    }

    // Where the window system shows the top-level window a screen reader
    // is given this name of.
    std::optional<XSession::Geometry> WindowGeometry(const std::string& name) {
        const auto window = m_windows.x.FindWindow(name == BoxName ? BoxTitle : name);
        if (!window)
            return std::nullopt;
        return m_windows.x.GeometryOf(*window);
    }

    Tree tree;
    AccessibilityBus bus;

private:
    int Device(double logical) const { return DevicePixel(logical, m_ratio); }
    template <class Predicate> bool Heard(Predicate fits) {
        return bus.WaitForTree(Application, tree, fits);
    }

    double m_ratio;
    ProgramWindows m_windows;
    bool m_started = false;
};

// Each edge within a pixel of where the screen has it, as xwininfo tells it.
testing::AssertionResult WithinAPixel(const AccessibilityBus::Extents& told, const Area& shown) {
    if (std::abs(told.x - shown.x) <= 1 && std::abs(told.y - shown.y) <= 1 &&
        std::abs(told.width - shown.width) <= 1 && std::abs(told.height - shown.height) <= 1)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "told (" << told.x << ", " << told.y << "), " << told.width << " x " << told.height
           << ", shown at (" << shown.x << ", " << shown.y << "), " << shown.width << " x "
           << shown.height;
}

class ToldPlaces : public testing::TestWithParam<Scaling> {
protected:
    // What the session tells now, against where the same objects stand
    // unscaled (reference, in the same order), relative to their windows,
    // times the screen's ratio, with the windows where the window system
    // shows them; and what a screen reader finds at each object's middle.
    void ExpectWhereShown(Session& session, const std::vector<Placed>& reference) {
        const double ratio = GetParam().Ratio;
        const std::vector<Placed> told = PlacesIn(session.tree);
        ASSERT_EQ(told.size(), reference.size()) << Describe(told) << "unscaled\n"
                                                 << Describe(reference);
        std::vector<Area> shown;
        for (std::size_t i = 0; i < told.size(); ++i) {
            const Placed& p = told[i];
            ASSERT_TRUE(p.window == reference[i].window && p.role == reference[i].role &&
                        p.name == reference[i].name)
                << Describe(told) << "unscaled\n"
                << Describe(reference);
            const auto window = session.WindowGeometry(p.window);
            ASSERT_TRUE(window) << p.window;
            const auto top = std::find_if(reference.begin(), reference.end(), [&](const Placed& r) {
                return r.window == p.window && r.name == p.window;
            });
            ASSERT_NE(top, reference.end()) << p.window;
            const AccessibilityBus::Extents& r = reference[i].extents;
            shown.push_back({window->x + (r.x - top->extents.x) * ratio,
                             window->y + (r.y - top->extents.y) * ratio, r.width * ratio,
                             r.height * ratio});
            EXPECT_TRUE(WithinAPixel(p.extents, shown.back()))
                << p.window << ": " << p.role << " \"" << p.name << "\"";
        }
        // Where something lies under a leaf's middle (a corner on a side of
        // the triangle), the reader may find that instead.
        for (std::size_t i = 0; i < told.size(); ++i) {
            if (!told[i].leaf)
                continue;
            const int x = static_cast<int>(std::floor(shown[i].x + shown[i].width / 2));
            const int y = static_cast<int>(std::floor(shown[i].y + shown[i].height / 2));
            const auto found = session.bus.At(Application, told[i].window, x, y);
            bool there = false;
            for (std::size_t j = 0; j < told.size(); ++j)
                there |= found && told[j].leaf && told[j].window == told[i].window &&
                         told[j].role == found->role && told[j].name == found->name &&
                         shown[j].Holds(x, y);
            EXPECT_TRUE(there) << "at (" << x << ", " << y << ") for " << told[i].role << " \""
                               << told[i].name << "\" the reader finds "
                               << (found ? found->role + " \"" + found->name + "\"" : "nothing");
        }
    }
};

TEST_P(ToldPlaces, AreWhereTheScreenShowsEachWindowControlAndPart) {
    // Unscaled, told and shown are the same pixels: the places in a window
    // to hold the scaled ones to.
    std::vector<Placed> drawn;
    std::vector<Placed> box;
    if (GetParam().Ratio != 1) {
        Session unscaled(Unscaled);
        ASSERT_TRUE(unscaled.Started()) << unscaled.Output();
        ASSERT_TRUE(unscaled.Draw()) << unscaled.Output();
        drawn = PlacesIn(unscaled.tree);
        ASSERT_TRUE(unscaled.OpenErrorBox()) << unscaled.Output();
        box = PlacesIn(unscaled.tree);
    }

    Session session(GetParam());
    ASSERT_TRUE(session.Started()) << session.Output();
    ASSERT_TRUE(session.Draw()) << session.Output();
    ExpectWhereShown(session, drawn.empty() ? PlacesIn(session.tree) : drawn);
    ASSERT_TRUE(session.OpenErrorBox()) << session.Output();
    ExpectWhereShown(session, box.empty() ? PlacesIn(session.tree) : box);
}

INSTANTIATE_TEST_SUITE_P(
    , ToldPlaces,
    testing::Values(Unscaled, Scaling{"ScaleFactor1_5", {"QT_SCALE_FACTOR=1.5"}, "", 1.5},
                    Scaling{"ScaleFactor2", {"QT_SCALE_FACTOR=2"}, "", 2},
                    Scaling{"ScreenScaleFactor1_5", {"QT_SCREEN_SCALE_FACTORS=1.5"}, "", 1.5},
                    Scaling{"XftDpi144", {}, "Xft.dpi:\t144\n", 1.5}),
    ScalingName);

} // namespace
