#include <gtest/gtest.h>

#include <QColor>

#include "Graphics.h"

namespace {

using vcl::RGBColor;

class CanvasTest : public testing::Test {
protected:
    CanvasTest() {
        bitmap.SetWidth(100);
        bitmap.SetHeight(80);
    }

    QColor At(int x, int y) const { return bitmap.Image().pixelColor(x, y); }

    // The bounding box of every pixel that is not white.
    QRect Ink() const {
        QRect box;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (At(x, y) != Qt::white)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    vcl::TBitmap bitmap;
    vcl::TCanvas& canvas = bitmap.Canvas();
};

TEST_F(CanvasTest, BitmapIs24BitAndStartsWhite) {
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB888);
    EXPECT_EQ(bitmap.Image().size(), QSize(100, 80));
    EXPECT_TRUE(Ink().isNull());
}

TEST_F(CanvasTest, ColoursAreRedPlusGreenTimes256PlusBlueTimes65536) {
    EXPECT_EQ(RGBColor(255, 0, 0), 0x0000FF);
    EXPECT_EQ(RGBColor(0, 160, 160), 160 * 256 + 160 * 65536);
    canvas.Pen.Color = RGBColor(160, 200, 0);
    canvas.MoveTo(10, 10);
    canvas.LineTo(20, 10);
    EXPECT_EQ(At(15, 10), QColor(160, 200, 0));
}

TEST_F(CanvasTest, ThinLinesIncludeBothEndsAndAreAliased) {
    canvas.Pen.Color = RGBColor(255, 0, 0);
    canvas.MoveTo(50, 7);
    canvas.LineTo(50, 13);
    EXPECT_EQ(Ink(), QRect(QPoint(50, 7), QPoint(50, 13)));
    for (int y = 7; y <= 13; ++y)
        EXPECT_EQ(At(50, y), QColor(255, 0, 0)) << y;
    EXPECT_EQ(canvas.PenPos(), QPoint(50, 13));
}

TEST_F(CanvasTest, LinesReachingFarOffTheBitmapDrawTheirVisiblePart) {
    canvas.Pen.Width = 2;
    canvas.MoveTo(-2000000000, 40);
    canvas.LineTo(2000000000, 40);
    const QRect ink = Ink();
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), 99);
    EXPECT_LE(ink.height(), 3);
    // Wholly off the bitmap: nothing drawn, the position still moves.
    bitmap.SetWidth(0);
    bitmap.SetWidth(100);
    canvas.MoveTo(-2147483647, -5);
    canvas.LineTo(2147483647, -2147483647);
    EXPECT_TRUE(Ink().isNull());
    EXPECT_EQ(canvas.PenPos(), QPoint(2147483647, -2147483647));
}

TEST_F(CanvasTest, RectangleWithAWidePenStillCoversEveryPixel) {
    canvas.Pen.Width = 2;
    canvas.Pen.Color = canvas.Brush.Color = RGBColor(10, 20, 30);
    canvas.Rectangle(0, 0, 100, 80);
    for (const QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 79), QPoint(99, 79),
                           QPoint(50, 40), QPoint(99, 40), QPoint(50, 79)})
        EXPECT_EQ(At(p.x(), p.y()), QColor(10, 20, 30)) << p.x() << "," << p.y();
}

TEST_F(CanvasTest, RectangleExcludesItsRightAndBottomEdgesWithAThinPen) {
    canvas.Pen.Color = RGBColor(0, 0, 0);
    canvas.Brush.Color = RGBColor(0, 255, 0);
    canvas.Rectangle(10, 10, 20, 30);
    EXPECT_EQ(Ink(), QRect(QPoint(10, 10), QPoint(19, 29)));
    EXPECT_EQ(At(15, 20), QColor(0, 255, 0));
    EXPECT_EQ(At(10, 20), QColor(0, 0, 0));
}

TEST_F(CanvasTest, TextLandsInAnOpaqueBoxOfTheBrushColourAtItsTopLeftCorner) {
    canvas.Brush.Color = RGBColor(0, 0, 255);
    canvas.Font.Color = RGBColor(255, 0, 0);
    canvas.TextOut(30, 20, QStringLiteral("-42"));
    const QSize extent = canvas.TextExtent(QStringLiteral("-42"));
    EXPECT_EQ(Ink(), QRect(QPoint(30, 20), extent));
    EXPECT_EQ(At(30, 20), QColor(0, 0, 255));
    int red = 0;
    for (int y = 20; y < 20 + extent.height(); ++y)
        for (int x = 30; x < 30 + extent.width(); ++x)
            red += At(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 10);
}

TEST_F(CanvasTest, LabelInkNeverLeavesItsBox) {
    // A later label at the same place must cover an earlier one of the same
    // width completely; the axes rely on it when they skip hidden ticks.
    canvas.Brush.Color = RGBColor(255, 255, 255);
    canvas.Font.Color = RGBColor(0, 0, 0);
    for (const char* text : {"-0123456789", "*10", "9", "-1", "8888"}) {
        bitmap.SetWidth(0);
        bitmap.SetWidth(100);
        canvas.TextOut(5, 5, QString::fromLatin1(text));
        const QRect box(QPoint(5, 5), canvas.TextExtent(QString::fromLatin1(text)));
        EXPECT_TRUE(box.contains(Ink())) << text;
    }
}

TEST_F(CanvasTest, TheDefaultFontIsElevenPixelsHigh) {
    EXPECT_EQ(canvas.Font.Font.pixelSize(), 11);
    EXPECT_GE(canvas.TextExtent(QStringLiteral("0")).height(), 11);
}

TEST_F(CanvasTest, DrawingIsAnnounced) {
    int changes = 0;
    canvas.OnChange = [&] { ++changes; };
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 5);
    canvas.TextOut(0, 0, QStringLiteral("1"));
    EXPECT_EQ(changes, 2);
}

} // namespace
