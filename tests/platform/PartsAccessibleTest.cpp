// The parts of a picture a screen reader steps through: keys, the ends, exact values, the outline.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/PartsAccessible.h"
#include "tests/platform/Form.h"

namespace {

// Shows a form with a plain white picture holding three parts and puts the focus on it, so each
// test starts with no part current. The bitmap is blank, so a dark pixel in a grab can come only
// from the outline. Window activation may finish after the constructor returns, which is why each
// test first waits for the focus.
class Picture : public testing::Test {
protected:
    Picture()
        : image(new vcl::TImage(&form, "Image", {{0, 0, 100, 100}})), other(new QLineEdit(&form)),
          parts(image) {
        image->Bitmap().SetWidth(100);
        image->Bitmap().SetHeight(100);
        // Pen and brush are both white, so the rectangle's border leaves no dark edge to be taken
        // for an outline.
        image->Canvas().Brush.Color = vcl::RGBColor(255, 255, 255);
        image->Canvas().Pen.Color = vcl::RGBColor(255, 255, 255);
        image->Canvas().Rectangle(0, 0, 100, 100);
        image->setFocusPolicy(Qt::TabFocus);
        other->setGeometry(0, 100, 40, 20);
        // The third string is what Return and Space say. The boxes stand far enough apart that an
        // outline two pixels round one touches no other.
        parts.SetParts({{QStringLiteral("first"), QStringLiteral("In view."),
                         QStringLiteral("first, exactly 1"), QRect(10, 10, 7, 7)},
                        {QStringLiteral("second"), QString(), QStringLiteral("second, exactly 2"),
                         QRect(40, 40, 7, 7)},
                        {QStringLiteral("third"), QString(), QStringLiteral("third, exactly 3"),
                         QRect(70, 20, 7, 7)}});
        form.show();
        form.activateWindow();
        image->setFocus();
    }

    void Press(Qt::Key key) { QTest::keyClick(image, key); }
    // The picture as the screen shows it.
    QImage Shown() { return image->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Declared first and so destroyed last: parts goes while the form still stands.
    Form form;
    vcl::TImage* image;
    QLineEdit* other;
    vcl::PartsAccessible parts;
};

TEST_F(Picture, TheKeysStepThroughThePartsAndSayTheEndsAndTheExactValues) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->hasFocus(); }));
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(image);
    ASSERT_EQ(picture->childCount(), 3);
    // Children are indexed from 0 but named from 1, so child 1 is "2 of 3".
    EXPECT_EQ(picture->child(1)->text(QAccessible::Name), QStringLiteral("second, 2 of 3"));
    EXPECT_EQ(parts.Current(), -1);

    // With no part current, at -1, the first step down lands on part 0.
    Press(Qt::Key_Down);
    EXPECT_EQ(parts.Current(), 0);
    Press(Qt::Key_Up);
    EXPECT_EQ(parts.Current(), 0);
    EXPECT_EQ(parts.Said(), QStringLiteral("Start of the list."));
    Press(Qt::Key_Return);
    EXPECT_EQ(parts.Said(), QStringLiteral("first, exactly 1"));
    // End goes straight to the last part, so the step right has nowhere to go: the index stays 2
    // and the end is said.
    Press(Qt::Key_End);
    Press(Qt::Key_Right);
    EXPECT_EQ(parts.Current(), 2);
    EXPECT_EQ(parts.Said(), QStringLiteral("End of the list."));
    Press(Qt::Key_Space);
    EXPECT_EQ(parts.Said(), QStringLiteral("third, exactly 3"));
    Press(Qt::Key_Home);
    Press(Qt::Key_Right);
    EXPECT_EQ(parts.Current(), 1);
    EXPECT_TRUE(picture->child(1)->state().focused);
}

TEST_F(Picture, TheCurrentPartIsOutlinedWhileThePictureHasTheFocusAndNeverInIt) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->hasFocus(); }));
    // Taken before the outline appears, to compare with the bitmap once it is shown.
    const QImage bitmap = image->Bitmap().Image().copy();
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(Shown().pixel(70 - 2, 20 - 2), white) << "an outline before any part is current";

    Press(Qt::Key_End);
    ASSERT_EQ(image->Outline(), QRect(70, 20, 7, 7));
    // Black two pixels round the part, white inside it.
    const QImage shown = Shown();
    // The part covers columns 70 to 76, so the outline runs at 68 and 78; column 69 between
    // outline and part stays white.
    EXPECT_EQ(shown.pixel(70 - 2, 20 - 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(70 + 6 + 2, 20 + 3), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(70 - 1, 20 + 3), white);
    EXPECT_EQ(shown.pixel(10 - 2, 10 - 2), white) << "another part outlined";
    EXPECT_EQ(image->Bitmap().Image(), bitmap) << "the outline went into the picture";

    // Elsewhere the focus takes the outline with it; a new picture has none.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_EQ(Shown().pixel(70 - 2, 20 - 2), white);
    image->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->hasFocus(); }));
    EXPECT_EQ(Shown().pixel(70 - 2, 20 - 2), qRgb(0, 0, 0));
    // The picture keeps the focus here, so the outline goes because the parts are gone.
    parts.SetParts({});
    EXPECT_EQ(image->Outline(), std::nullopt);
    EXPECT_EQ(Shown().pixel(70 - 2, 20 - 2), white);
}

} // namespace
