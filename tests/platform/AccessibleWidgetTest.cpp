// Where a screen reader is told the platform's windows and controls are: where the screen shows
// them, in its device pixels. The controls' tests run again on screens scaled by
// QT_SCALE_FACTOR, and on two screens that each have a ratio of their own.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <memory>

#include "platform/AccessibleWidget.h"
#include "platform/Controls.h"
#include "platform/PartsAccessible.h"
#include "tests/platform/Form.h"
#include "tests/support/Patience.h"

namespace {

// A form with controls of each kind the program shows: a button, a static
// text, a field (whose interface is Qt's own), a panel holding an image
// with one part.
class AccessibleExtents : public testing::Test {
protected:
    AccessibleExtents()
        : form(std::make_unique<Form>()),
          button(new vcl::TButton(form.get(), "Button", {{5, 5, 59, 26}, 0}, "Draw")),
          label(new vcl::TStaticText(form.get(), "Label", {{5, 40, 40, 20}}, "Scale", -15)),
          edit(new vcl::TEdit(form.get(), "Edit", {{50, 40, 39, 21}, 1}, "-20")),
          panel(new vcl::TPanel(form.get(), "Panel", {{5, 65, 60, 30}})),
          image(new vcl::TImage(panel, "Image", {{3, 2, 40, 24}})),
          parts(std::make_unique<vcl::PartsAccessible>(image)) {
        parts->SetParts(
            {{QStringLiteral("corner A"), QStringLiteral("x 1, y 2."), QString(), {10, 5, 4, 6}}});
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
    }
    ~AccessibleExtents() override {
        parts.reset();
        form.reset();
    }

    static QAccessibleInterface* Heard(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget);
    }
    // Where the screen shows a rectangle of the desktop's logical pixels.
    QRect Shown(const QRect& logical) const {
        const QScreen* screen = form->screen();
        const double ratio = screen->devicePixelRatio();
        const QPoint origin = screen->geometry().topLeft();
        const auto at = [&](int p, int o) { return o + (p - o) * ratio; };
        return QRect(static_cast<int>(std::lround(at(logical.x(), origin.x()))),
                     static_cast<int>(std::lround(at(logical.y(), origin.y()))),
                     static_cast<int>(std::lround(logical.width() * ratio)),
                     static_cast<int>(std::lround(logical.height() * ratio)));
    }
    QRect Shown(const QWidget* widget) const {
        return Shown(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }

    std::unique_ptr<Form> form;
    vcl::TButton* button;
    vcl::TStaticText* label;
    vcl::TEdit* edit;
    vcl::TPanel* panel;
    vcl::TImage* image;
    std::unique_ptr<vcl::PartsAccessible> parts;
};

// Each edge within a pixel of where the screen has it, as a window system's
// own tools (xwininfo) see it.
testing::AssertionResult WithinAPixel(const QRect& told, const QRect& shown) {
    const bool near = std::abs(told.x() - shown.x()) <= 1 && std::abs(told.y() - shown.y()) <= 1 &&
                      std::abs(told.width() - shown.width()) <= 1 &&
                      std::abs(told.height() - shown.height()) <= 1;
    if (near)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "told (" << told.x() << ", " << told.y() << "), " << told.width() << " x "
           << told.height() << ", shown at (" << shown.x() << ", " << shown.y() << "), "
           << shown.width() << " x " << shown.height();
}

TEST_F(AccessibleExtents, AreWhereTheScreenShowsEachWindowAndControl) {
    const struct {
        const char* name;
        QWidget* widget;
    } controls[] = {
        {"window", form.get()}, {"button", button}, {"static text", label},
        {"panel", panel},       {"image", image},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* told = Heard(c.widget);
        ASSERT_NE(told, nullptr) << c.name;
        EXPECT_TRUE(WithinAPixel(told->rect(), Shown(c.widget))) << c.name;
    }
    // The part, at its place in the image's pixels.
    QAccessibleInterface* part = Heard(image)->child(0);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(
        WithinAPixel(part->rect(), Shown(QRect(image->mapToGlobal(QPoint(10, 5)), QSize(4, 6)))));

    // A hidden control has no place at all.
    panel->hide();
    EXPECT_TRUE(Heard(panel)->rect().isNull());
}

TEST_F(AccessibleExtents, APointToldInThemFindsTheControlThere) {
    QAccessibleInterface* window = Heard(form.get());
    const struct {
        const char* name;
        QWidget* widget;
    } controls[] = {{"button", button}, {"static text", label}, {"field", edit}, {"panel", panel}};
    for (const auto& c : controls) {
        const QPoint centre = Shown(c.widget).center();
        EXPECT_EQ(window->childAt(centre.x(), centre.y()), Heard(c.widget)) << c.name;
        EXPECT_TRUE(QRect(c.widget->mapToGlobal(QPoint(0, 0)), c.widget->size())
                        .contains(vcl::LogicalFromAccessible(*c.widget, centre)))
            << c.name;
    }
    const QPoint inPart = Shown(QRect(image->mapToGlobal(QPoint(10, 5)), QSize(4, 6))).center();
    EXPECT_EQ(Heard(image)->childAt(inPart.x(), inPart.y()), Heard(image)->child(0));
    const QPoint beside = Shown(form.get()).bottomRight() - QPoint(2, 2);
    EXPECT_EQ(window->childAt(beside.x(), beside.y()), nullptr);
}

// Run with a second screen right of the first, at twice its ratio
// (tests/support/screens/two-screens.json, QT_SCREEN_SCALE_FACTORS). Qt
// keeps that screen's top-left corner where the window system has it,
// (1280, 0), and halves only its size; a window there is told where it is
// on that screen, 1280 + (x - 1280) * 2.
TEST(AccessibleExtentsOnTwoScreens, AWindowOnTheSecondIsToldWithItsRatioFromItsCorner) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() != 2 || screens[1]->devicePixelRatio() != 2)
        GTEST_SKIP() << "needs the second screen of two-screens.json at ratio 2";
    EXPECT_EQ(screens[1]->geometry(), QRect(1280, 0, 960, 600));
    Form form;
    auto* panel = new vcl::TPanel(&form, "Panel", {{5, 5, 59, 26}});
    form.setScreen(screens[1]);
    form.SetLeft(1380);
    form.SetTop(100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, PatienceMs));
    ASSERT_EQ(form.screen(), screens[1]);
    const QPoint at = form.mapToGlobal(QPoint(0, 0));
    const QPoint device(1280 + (at.x() - 1280) * 2, at.y() * 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->rect(), QRect(device, form.size() * 2));
    QAccessibleInterface* inside = QAccessible::queryAccessibleInterface(panel);
    EXPECT_EQ(inside->rect(), QRect(device + QPoint(10, 10), QSize(118, 52)));
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(&form)->childAt(device.x() + 20, device.y() + 20),
        inside);
}

} // namespace
