#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "Controls.h"

namespace {

TEST(Button, EnterAndKeypadEnterClickItAsSpaceDoesAndEscapeDoesNot) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, 0},
        {"A", Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* button = new vcl::TButton(&window, "Button", {{0, 0, 60, 26}, 0}, "Draw");
        int clicks = 0;
        button->OnClick = [&](vcl::TObject* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        };
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

} // namespace
