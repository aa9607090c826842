#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <cmath>
#include <functional>

#include "platform/Canvas.h"
#include "platform/Controls.h"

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

// A field named as the panel names them, in a window that is shown.
class Edit : public testing::Test {
protected:
    Edit() : edit(new vcl::TEdit(&window, "EditA1", {{10, 10, 40, 21}, 0}, "-20")) {
        edit->setAccessibleName(QStringLiteral("A x"));
        window.show();
        edit->setFocus();
    }
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(edit, QKeySequence::Paste);
    }
    // Paste from the field's context menu.
    void PasteFromMenu(const QString& text) {
        QApplication::clipboard()->setText(text);
        QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(5, 5),
                               edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &open);
        auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("&Paste")))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        ASSERT_FALSE(QApplication::activePopupWidget());
        QCoreApplication::processEvents();
    }
    // Drops text at the field's start.
    void Drop(const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(1, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(1, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
    }
    // What the screen reader was told: a notification in the window, named
    // with its text.
    bool Announced(const QString& text) const {
        for (const QWidget* child : window.findChildren<QWidget*>()) {
            if (child->isVisible() && child->accessibleName() == text)
                return true;
        }
        return false;
    }

    QWidget window;
    vcl::TEdit* edit;
};

TEST_F(Edit, HoldsAMillionCharactersAndAnEditBeyondIsRefusedWholeAndSaidSo) {
    const qsizetype max = vcl::TEdit::MaxLength;
    const QString refusal =
        QStringLiteral("Nothing inserted into A x: a field holds at most a million characters.");
    EXPECT_EQ(edit->RefusalMessage(), refusal);
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        const char* name;
        QString before;    // the field's text
        QString selection; // the part of it selected, from its start
        std::function<void()> change;
        QString after; // what it holds afterwards
    } cases[] = {
        {"a paste of a million characters", "-20", "-20", [&] { Paste(QString(max, u'7')); },
         QString(max, u'7')},
        {"a paste of one more", "-20", "-20", [&] { Paste(QString(max + 1, u'7')); }, "-20"},
        {"a paste beyond twice as many, which Qt would cut", "-20", "-20",
         [&] { Paste(QString(3 * max, u'7')); }, "-20"},
        {"a paste that fills the field after what is kept", "-20", "-2",
         [&] { Paste(QString(max - 1, u'7')); }, QString(max - 1, u'7') + QLatin1Char('0')},
        {"a paste one character longer", "-20", "-2", [&] { Paste(QString(max, u'7')); }, "-20"},
        {"a key in a full field", QString(max, u'7'), QString(),
         [&] {
             edit->end(false);
             QTest::keyClick(edit, Qt::Key_5);
         },
         QString(max, u'7')},
        {"SetText of one more", "-20", "-20", [&] { edit->SetText(QString(max + 1, u'1')); },
         "-20"},
        {"the menu's Paste of a number", "-20", "-20", [&] { PasteFromMenu("12.5"); }, "12.5"},
        {"the menu's Paste of one more", "-20", "-20",
         [&] { PasteFromMenu(QString(max + 1, u'7')); }, "-20"},
        {"a drop of a number", "-20", QString(), [&] { Drop("3e2"); }, "3e2-20"},
        {"a drop of one more", "-20", QString(), [&] { Drop(QString(max + 1, u'7')); }, "-20"},
        {"a million characters outside the first plane", "-20", "-20",
         [&] { edit->SetText(emoji.repeated(max)); }, emoji.repeated(max)},
        {"and one more", "-20", "-20", [&] { edit->SetText(emoji.repeated(max + 1)); }, "-20"},
    };
    for (const auto& c : cases) {
        edit->SetText(c.before);
        edit->setSelection(0, static_cast<int>(c.selection.size()));
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        c.change();
        const bool refused = c.after == c.before;
        ASSERT_TRUE(edit->Text() == c.after)
            << c.name << ": holds " << edit->Text().size() << " characters";
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == refusal, refused) << c.name;
        EXPECT_EQ(Announced(refusal), refused) << c.name;
        if (refused) {
            EXPECT_EQ(edit->selectedText(), c.selection) << c.name;
        }
        // Hidden again, so that the next case sees only its own.
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (child->accessibleName() == refusal)
                child->hide();
        }
    }
}

// A 40 × 30 image in a window, its canvas's pen red. The image tests run
// once as they come and once on screens scaled by QT_SCALE_FACTOR.
class Image : public testing::Test {
protected:
    Image() : image(new vcl::TImage(&window, "Image", {{0, 0, 40, 30}})) {
        image->AutoSize = true;
        bitmap.SetWidth(40);
        bitmap.SetHeight(30);
        canvas.Pen.Color = vcl::RGBColor(255, 0, 0);
    }
    QImage Shown() const { return image->grab().toImage().convertToFormat(QImage::Format_RGB888); }

    QWidget window;
    vcl::TImage* image;
    vcl::TBitmap& bitmap = image->Bitmap();
    vcl::TCanvas& canvas = bitmap.Canvas();
};

TEST_F(Image, ShowsItsBitmapAtTheScreensPixelRatio) {
    canvas.MoveTo(3, 27);
    canvas.LineTo(36, 4);
    canvas.Font.Color = vcl::RGBColor(0, 0, 255);
    canvas.TextOut(4, 6, QStringLiteral("-12"));

    const double ratio = image->devicePixelRatio();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_DOUBLE_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    const QImage shown = Shown();
    const QImage expected = ratio == 1 ? bitmap.Image() : bitmap.Render(ratio);
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_TRUE(shown == expected) << "ratio " << ratio;

    // A change of the drawing is shown too, not the rendering made before.
    canvas.MoveTo(0, 0);
    canvas.LineTo(39, 0);
    const QImage again = Shown();
    EXPECT_TRUE(again == (ratio == 1 ? bitmap.Image() : bitmap.Render(ratio))) << "ratio " << ratio;
    EXPECT_FALSE(again == shown);
}

TEST_F(Image, ShownSmallerItShowsTheWholeDrawingAtThePixelsItCovers) {
    // As a form that shrinks to fit shows it.
    canvas.MoveTo(0, 15);
    canvas.LineTo(39, 15);
    image->SetZoom(0.75);

    // The bitmap keeps its size, the widget covers three quarters of it.
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 30);
    EXPECT_EQ(image->size(), QSize(30, 23));
    EXPECT_EQ(image->Shown(QRect(8, 4, 16, 8)), QRect(6, 3, 12, 6));

    const double ratio = image->devicePixelRatio();
    const QImage shown = Shown();
    const double rendering = std::lround(30 * ratio) / 40.0;
    EXPECT_EQ(shown.width(), std::lround(30 * ratio));
    // Its pens as wide as on the screen unshrunk. The rendering may be a
    // device row short of the rows the widget covers (23 logical rows at
    // ratio 2 are 46 device rows, 30 rows at 1.5 make 45).
    const QImage rendered = bitmap.Render(rendering, ratio);
    EXPECT_LE(shown.height() - rendered.height(), 1) << "ratio " << ratio;
    EXPECT_TRUE(shown.copy(rendered.rect()) == rendered) << "ratio " << ratio;
    // The line runs from edge to edge.
    const int row = static_cast<int>(std::floor(15.5 * rendering));
    for (int x = 0; x < shown.width(); ++x)
        EXPECT_EQ(shown.pixel(x, row), qRgb(255, 0, 0)) << "column " << x << ", ratio " << ratio;
}

} // namespace
