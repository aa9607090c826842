// The default error box: its text, its caption, its plain text and its owner.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include "numeric/Errors.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/Forms.h"
#include "platform/PlainText.h"
#include "tests/support/ErrorBoxSpy.h"

namespace {

using vcl::TApplication;

TEST(ErrorBox, APeriodIsAddedWhenTheLastCharacterSortsAfterIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"(x)", "(x)"},
        {"a/b", "a/b."},
        {"ends in 7", "ends in 7."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TApplication::ErrorBoxText(QString::fromLatin1(c.message)),
                  QString::fromLatin1(c.shown))
            << c.message;
}

TEST(ErrorBox, TheTitleIsTheExecutableNameCutAtItsFirstDotWithTheRestLowered) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/linear-transform", "linear-transform"},
        {"/opt/LT/Project1.exe", "Project1"},
        {"./LINEAR.Transform.bin", "Linear"},
        {"/home/x.y/MyTool", "Mytool"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TApplication::TitleFromPath(QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.title))
            << c.path;
}

// The message the Draw command gives for typed text, with its period.
vcl::BoxMessage NotANumber(const QString& typed) {
    return {
        QStringLiteral("'"), vcl::EchoText(typed), QStringLiteral("' is not a valid number."), {}};
}

QLabel* LabelOf(const QMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

TEST(ErrorBox, TheRealBoxShowsTypedTextAsPlainTextAndFitsTheScreen) {
    QString tables;
    for (int i = 0; i < 16; ++i)
        tables += QStringLiteral("<table><tr><td>");
    const struct {
        const char* name;
        QString typed;
        QString quoted;
    } cases[] = {
        {"bold", QStringLiteral("<b>5</b>"), QStringLiteral("<b>5</b>")},
        {"image", QStringLiteral("<img src=\"/dev/zero\">"),
         QStringLiteral("<img src=\"/dev/zero\">")},
        {"nested tables", tables, QStringLiteral("<table><tr><td><tabl\u2026<td><table><tr><td>")},
        {"entity and tab", QStringLiteral("&lt;\t"), QStringLiteral("&lt;\\t")},
        {"long", QString(100000, QLatin1Char('W')), QString()},
        {"long and wide", QString(100000, QChar(0xFDFD)), QString()},
    };
    for (const auto& c : cases) {
        const auto box = vcl::NewStopBox(nullptr, QStringLiteral("caption"), NotANumber(c.typed));
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << c.name;
        const QLabel* label = LabelOf(*box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << c.name;
        if (!c.quoted.isEmpty()) {
            const QString shown = QChar(vcl::LeftToRightMark) + QStringLiteral("'") +
                                  QChar(vcl::FirstStrongIsolate) + c.quoted +
                                  QChar(vcl::PopDirectionalIsolate) +
                                  QStringLiteral("' is not a valid number.");
            EXPECT_EQ(label->text().toStdString(), shown.toStdString()) << c.name;
        }
        box->show();
        EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()))
            << c.name << ": " << box->frameGeometry().width() << "x"
            << box->frameGeometry().height();
        box->hide();
    }
}

TEST(ErrorBox, TheSentenceRunsLeftToRightWithTheQuoteBetweenItsQuotesWhateverTheScript) {
    const struct {
        const char* name;
        QString typed;
    } cases[] = {
        {"Hebrew, then digits", QStringLiteral("\u05D0\u05D1 12")},
        {"digits, Hebrew, Latin", QStringLiteral("12\u05D0x")},
        {"Arabic with Arabic-Indic digits", QStringLiteral("\u0661\u0662 \u0639\u062F\u062F")},
        {"NKo digits", QStringLiteral("\u07C1\u07C2\u07C3")},
        {"NKo letters and a point", QStringLiteral("\u07CA\u07CB.5")},
        {"Hebrew with a typed override and isolate", QStringLiteral("\u202E\u05D0\u2067\u05D1")},
        {"Hebrew with Hangul fillers and a variation selector",
         QStringLiteral("\u3164\u05D0\uFE0F\u115F")},
        {"Latin", QStringLiteral("abc")},
        {"long digit run before a Hebrew letter", QString(6000, QLatin1Char('7')) + QChar(0x05D0)},
    };
    for (const auto& c : cases) {
        const vcl::BoxMessage message = NotANumber(c.typed);
        const auto box = vcl::NewStopBox(nullptr, QStringLiteral("caption"), message);
        const QLabel* label = LabelOf(*box);
        ASSERT_NE(label, nullptr);
        // The stop icon is named for a screen reader.
        const auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(icon))
                      ->text(QAccessible::Name),
                  QStringLiteral("Error"));
        EXPECT_EQ(label->layoutDirection(), Qt::LeftToRight) << c.name;

        // Laid out as a plain-text label lays out its text: one line, in the
        // direction of its first strong character.
        const QString text = label->text();
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setTextDirection(Qt::LayoutDirectionAuto);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();

        // Where the visible sentence starts, where the quote closes, and its period.
        // Positions as QTextLine takes them; the text holds a quote of 40 characters at most.
        const int open = static_cast<int>(text.indexOf(QLatin1Char('\'')));
        const int close = static_cast<int>(text.lastIndexOf(QStringLiteral("' is")));
        const int period = static_cast<int>(text.size()) - 1;
        ASSERT_TRUE(open >= 0 && close > open) << c.name;
        const qreal openX = line.cursorToX(open);
        const qreal closeX = line.cursorToX(close);
        EXPECT_EQ(openX, 0) << c.name << ": the sentence does not start at the left";
        EXPECT_LT(closeX, line.cursorToX(period)) << c.name;
        EXPECT_LT(line.cursorToX(period), line.naturalTextWidth()) << c.name;
        for (int i = open + 1; i <= close; ++i) {
            const qreal x = line.cursorToX(i);
            EXPECT_TRUE(x > openX && x <= closeX)
                << c.name << ": character " << i << " of the quote at " << x << ", outside "
                << openX << "…" << closeX;
        }
    }
}

TEST(ErrorBox, ItsSentenceAndCaptionAreHeardInWordsAVoiceReadsRight) {
    const vcl::BoxMessage message{QStringLiteral("'"), QStringLiteral("12abc"),
                                  QStringLiteral("' is not a valid number."),
                                  QStringLiteral("M2,1")};
    const auto box = vcl::NewStopBox(nullptr, QStringLiteral("linear-transform"), message);
    // The eye sees the caption and the sentence as they are written.
    EXPECT_EQ(box->windowTitle(), QStringLiteral("linear-transform"));
    ASSERT_NE(LabelOf(*box), nullptr);
    EXPECT_EQ(LabelOf(*box)->text(), vcl::PlainBoxText(message).Text);
    // The ear gets them without the dash and the colon, which
    // speech-dispatcher would read out, the sentence with the button it
    // labels, so that it is read with the focus.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box.get())->text(QAccessible::Name),
              QStringLiteral("linear transform"));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ok)->text(QAccessible::Description),
              vcl::SpokenBoxText(message).Text);
    EXPECT_TRUE(vcl::SpokenBoxText(message).Text.contains(QStringLiteral("M2,1, '")));
    bool labels = false;
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(LabelOf(*box))->relations(QAccessible::Labelled))
        labels = labels || (other->object() == ok && relation == QAccessible::Labelled);
    EXPECT_TRUE(labels);
}

TEST(ErrorBox, BelongsToTheWindowWhoseControlRanTheCommand) {
    vcl::TForm* form = nullptr;
    class Window : public vcl::TForm {
    public:
        Window() : vcl::TForm("Window", QStringLiteral("window")) {
            SetDesignBounds(40, 40, 208, 127);
            Button = new vcl::TButton(this, "Button", {{8, 8, 60, 24}}, QStringLiteral("Go"));
            Button->OnClick = [](vcl::TObject*) { throw vcl::EOverflow(); };
        }
        vcl::TButton* Button;
    };
    Window* window = nullptr;
    vcl::Application->CreateForm(window);
    form = window;
    {
        ErrorBoxSpy spy;
        QTest::mouseClick(window->Button, Qt::LeftButton);
        vcl::Dispatch([](vcl::TObject*) { throw vcl::EOverflow(); }, nullptr);
        window->Button->hide();
        vcl::Dispatch(window->Button->OnClick, window->Button);
        ASSERT_EQ(spy.Boxes.size(), 3u);
        EXPECT_EQ(spy.Boxes[0].Owner, form);
        EXPECT_EQ(spy.Boxes[1].Owner, nullptr) << "no sender";
        EXPECT_EQ(spy.Boxes[2].Owner, nullptr) << "a hidden sender";
    }

    // The real box is the window's own dialog, transient for it.
    auto box = vcl::NewStopBox(window->Button, vcl::Application->Title(),
                               {QStringLiteral("Floating point overflow."), {}, {}, {}});
    EXPECT_EQ(box->parentWidget(), form);
    EXPECT_TRUE(box->isWindow());
    EXPECT_EQ(box->windowTitle(), vcl::Application->Title());
    EXPECT_FALSE(box->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    box->show();
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), form->windowHandle());
    box.reset();
    delete form;
}

} // namespace
