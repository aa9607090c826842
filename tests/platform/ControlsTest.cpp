#include <gtest/gtest.h>

#include <QImage>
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

TEST(Image, ShowsItsBitmapAtTheScreensPixelRatio) {
    // Run once as it comes and once on screens scaled by QT_SCALE_FACTOR.
    QWidget window;
    auto* image = new vcl::TImage(&window, "Image", {{0, 0, 40, 30}});
    image->AutoSize = true;
    vcl::TBitmap& bitmap = image->Bitmap();
    bitmap.SetWidth(40);
    bitmap.SetHeight(30);
    vcl::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = vcl::RGBColor(255, 0, 0);
    canvas.MoveTo(3, 27);
    canvas.LineTo(36, 4);
    canvas.Font.Color = vcl::RGBColor(0, 0, 255);
    canvas.TextOut(4, 6, QStringLiteral("-12"));

    const double ratio = image->devicePixelRatio();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_DOUBLE_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QImage expected = ratio == 1 ? bitmap.Image() : bitmap.Render(ratio);
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_TRUE(shown == expected) << "ratio " << ratio;

    // A change of the drawing is shown too, not the rendering made before.
    canvas.MoveTo(0, 0);
    canvas.LineTo(39, 0);
    const QImage again = image->grab().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_TRUE(again == (ratio == 1 ? bitmap.Image() : bitmap.Render(ratio))) << "ratio " << ratio;
    EXPECT_FALSE(again == shown);
}

} // namespace
