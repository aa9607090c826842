// The design font: the smallest size at which its digits can still be told apart.

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <string>
#include <vector>

#include "platform/DrawingTools.h"
#include "platform/Fonts.h"
#include "platform/Recording.h"
#include "tests/support/Glyphs.h"

namespace {

// Each digit alone at a pixel size, black on white, in the canvas's font.
std::vector<QImage> Digits(double pixelSize) {
    QRawFont face = QRawFont::fromFont(vcl::TFont().Font);
    face.setPixelSize(pixelSize);
    std::vector<QImage> digits;
    for (char d = '0'; d <= '9'; ++d) {
        const int room = static_cast<int>(pixelSize) + 6;
        QImage image(room, 2 * room, QImage::Format_RGB888);
        image.fill(Qt::white);
        QGlyphRun run;
        run.setRawFont(face);
        run.setGlyphIndexes(face.glyphIndexesForString(QString(QLatin1Char(d))));
        run.setPositions({QPointF(0, 0)});
        QPainter painter(&image);
        vcl::PrepareAliased(painter);
        painter.setPen(Qt::black);
        painter.drawGlyphRun(QPointF(2, 2 + face.ascent()), run);
        painter.end();
        digits.push_back(std::move(image));
    }
    return digits;
}

// Whether every digit keeps the counters it has at the design size, and no
// two digits look alike.
bool ToldApart(const std::vector<QImage>& digits, const std::vector<int>& designed) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (Counters(digits[i], digits[i].rect(), qRgb(255, 255, 255)) < designed[i])
            return false;
        for (std::size_t j = i + 1; j < digits.size(); ++j)
            if (digits[i] == digits[j])
                return false;
    }
    return true;
}

TEST(DesignFont, EveryDigitCanBeToldApartDownToTheLegibleSizeAndNotBelow) {
    // Faces shrunk below their design size are drawn at whole pixel sizes
    // (DevicePixelSize); the digits' counters are what closes first.
    std::vector<int> designed;
    for (const QImage& digit : Digits(vcl::CanvasFontPixels))
        designed.push_back(Counters(digit, digit.rect(), qRgb(255, 255, 255)));
    EXPECT_EQ(designed, (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 0, 2, 1}));
    for (int size = vcl::LegibleFontPixels; size <= vcl::CanvasFontPixels; ++size)
        EXPECT_TRUE(ToldApart(Digits(size), designed)) << size << " pixels";
    EXPECT_FALSE(ToldApart(Digits(vcl::LegibleFontPixels - 1), designed));
    // Digits are 6 pixels tall there, and 8 at the design size.
    const auto height = [](const std::vector<QImage>& digits) {
        int tallest = 0;
        for (const QImage& digit : digits)
            tallest = std::max(tallest, InkHeight(digit, digit.rect(), qRgb(255, 255, 255)));
        return tallest;
    };
    EXPECT_EQ(height(Digits(vcl::LegibleFontPixels)), 6);
    EXPECT_EQ(height(Digits(vcl::CanvasFontPixels)), 8);
}

TEST(DesignFont, ShrunkFacesTakeWholeSizesNoSmallerThanTheLegibleOne) {
    EXPECT_EQ(vcl::DevicePixelSize(11, 1), 11);
    EXPECT_EQ(vcl::DevicePixelSize(11, 1.5), 16.5);
    EXPECT_EQ(vcl::DevicePixelSize(11, 0.91), 10);
    EXPECT_EQ(vcl::DevicePixelSize(11, 0.73), 8);
    EXPECT_EQ(vcl::DevicePixelSize(11, 0.59), vcl::LegibleFontPixels);
    EXPECT_EQ(vcl::DevicePixelSize(11, 0.2), vcl::LegibleFontPixels);
    // A face designed smaller is never enlarged.
    EXPECT_EQ(vcl::DevicePixelSize(6, 0.5), 6);
}

} // namespace
