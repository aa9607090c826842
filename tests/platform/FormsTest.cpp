#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "ErrorBoxSpy.h"
#include "Forms.h"
#include "PlainText.h"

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

TEST(ErrorBox, TheRealBoxShowsTypedTextAsPlainTextAndFitsTheScreen) {
    QString tables;
    for (int i = 0; i < 16; ++i)
        tables += QStringLiteral("<table><tr><td>");
    const struct {
        const char* name;
        QString typed;
        QString shown;
    } cases[] = {
        {"bold", QStringLiteral("<b>5</b>"), QStringLiteral("'<b>5</b>' is not a valid number.")},
        {"image", QStringLiteral("<img src=\"/dev/zero\">"),
         QStringLiteral("'<img src=\"/dev/zero\">' is not a valid number.")},
        {"nested tables", tables,
         QStringLiteral("'<table><tr><td><tabl\u2026<td><table><tr><td>' is not a valid number.")},
        {"entity and tab", QStringLiteral("&lt;\t"),
         QStringLiteral("'&lt;\\t' is not a valid number.")},
        {"long", QString(100000, QLatin1Char('W')), QString()},
        {"long and wide", QString(100000, QChar(0xFDFD)), QString()},
    };
    for (const auto& c : cases) {
        const QString message =
            QLatin1Char('\'') + vcl::EchoText(c.typed) + QStringLiteral("' is not a valid number");
        const auto box =
            vcl::NewStopBox(QStringLiteral("caption"), TApplication::ErrorBoxText(message));
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << c.name;
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << c.name;
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(label->text().toStdString(), c.shown.toStdString()) << c.name;
        }
        box->show();
        EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()))
            << c.name << ": " << box->frameGeometry().width() << "x"
            << box->frameGeometry().height();
        box->hide();
    }
}

TEST(Dispatch, AnErrorEndsTheHandlerAndShowsTheBox) {
    ErrorBoxSpy spy;
    bool after = false;
    vcl::Dispatch(
        [&](vcl::TObject*) {
            throw vcl::EZeroDivide();
            after = true;
        },
        nullptr);
    EXPECT_FALSE(after);
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(spy.Boxes[0].Caption, vcl::Application->Title());
    EXPECT_FALSE(spy.Boxes[0].Caption.isEmpty());
}

TEST(Dispatch, ConversionErrorsUseTheSameBox) {
    ErrorBoxSpy spy;
    vcl::Dispatch([](vcl::TObject*) { throw vcl::EConvertError("'x' is not a valid number"); },
                  nullptr);
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("'x' is not a valid number."));
}

TEST(Dispatch, AMessageHoldingANulIsShownWhole) {
    ErrorBoxSpy spy;
    const char raw[] = "'a\0b' is not a valid number";
    const std::string typed(raw, sizeof raw - 1);
    vcl::Dispatch([&](vcl::TObject*) { throw vcl::EConvertError(typed); }, nullptr);
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text.size(), static_cast<qsizetype>(typed.size() + 1));
    EXPECT_TRUE(spy.Boxes[0].Text.endsWith(QStringLiteral("' is not a valid number.")));
}

TEST(Dispatch, AHandlerThatSucceedsShowsNothing) {
    ErrorBoxSpy spy;
    int runs = 0;
    vcl::Dispatch([&](vcl::TObject*) { ++runs; }, nullptr);
    vcl::Dispatch(nullptr, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(spy.Boxes.empty());
}

class Form : public vcl::TForm {
public:
    Form() : vcl::TForm("Form", QStringLiteral("designed")) { SetDesignBounds(10, 20, 108, 127); }
};

class Outer : public vcl::TForm {
public:
    Outer() : vcl::TForm("Outer", QStringLiteral("outer")) {
        OnCreate = [this](vcl::TObject*) {
            vcl::Application->CreateForm(Inner);
            innerWasMainDuringCreate = vcl::Application->MainForm() == Inner;
        };
    }
    Form* Inner = nullptr;
    bool innerWasMainDuringCreate = false;
};

TEST(Application, AFormCreatedInsideAnotherBecomesTheMainForm) {
    Outer* outer = nullptr;
    vcl::Application->CreateForm(outer);
    ASSERT_NE(outer->Inner, nullptr);
    EXPECT_TRUE(outer->innerWasMainDuringCreate);
    EXPECT_EQ(vcl::Application->MainForm(), outer->Inner);
    EXPECT_TRUE(outer->Visible());
    EXPECT_TRUE(outer->Inner->Visible());
    delete outer->Inner;
    EXPECT_EQ(vcl::Application->MainForm(), nullptr);
    delete outer;
}

TEST(Application, DesignBoundsAreOuterSizesAroundTheClientArea) {
    Form* form = nullptr;
    vcl::Application->CreateForm(form);
    EXPECT_EQ(form->ClientWidth(), 100);
    EXPECT_EQ(form->ClientHeight(), 100);
    form->SetClientWidth(500);
    form->SetTop(40);
    form->SetLeft(400);
    EXPECT_EQ(form->ClientWidth(), 500);
    EXPECT_EQ(form->Left(), 400);
    EXPECT_EQ(form->Top(), 40);
    EXPECT_EQ(form->Caption(), QStringLiteral("designed"));
    delete form;
}

TEST(FitFrame, AFrameThatDoesNotFitMovesTheLeastOntoTheArea) {
    const struct {
        const char* name;
        QPoint asked;
        QSize frame;
        QRect area;
        QPoint placed;
    } cases[] = {
        {"fits", {400, 40}, {508, 527}, {0, 0, 1280, 1024}, {400, 40}},
        {"fits exactly", {292, 73}, {508, 527}, {0, 0, 800, 600}, {292, 73}},
        {"past the right edge", {400, 40}, {508, 527}, {0, 0, 800, 600}, {292, 40}},
        {"past the bottom edge", {78, 105}, {315, 225}, {0, 0, 800, 300}, {78, 75}},
        {"taller than the area", {400, 40}, {508, 527}, {0, 0, 683, 512}, {175, 0}},
        {"wider and taller than the area", {100, 40}, {900, 700}, {0, 0, 800, 600}, {0, 0}},
        {"left of and above the area", {-50, -20}, {100, 100}, {0, 0, 800, 600}, {0, 0}},
        {"under a panel at the top", {10, 10}, {100, 100}, {0, 30, 800, 570}, {10, 30}},
        {"on a second screen", {1500, 900}, {508, 527}, {1280, 0, 1024, 768}, {1500, 241}},
        {"no area", {400, 40}, {508, 527}, {}, {400, 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vcl::FitFrame(c.asked, c.frame, c.area), c.placed) << c.name;
}

// Waits for the window system to have moved the form's frame there.
bool FrameReaches(const vcl::TForm& form, QPoint position) {
    return QTest::qWaitFor([&] { return form.frameGeometry().topLeft() == position; }, 2000);
}

TEST(Application, LeftAndTopPlaceTheFrameBeforeAndAfterTheWindowIsShown) {
    Form* form = nullptr;
    vcl::Application->CreateForm(form);
    EXPECT_TRUE(FrameReaches(*form, {10, 20}));
    // The window has a frame here, so the client area is not where the frame is.
    EXPECT_NE(form->geometry().topLeft(), form->frameGeometry().topLeft());

    form->SetTop(40);
    form->SetLeft(400);
    // Read back at once, before the window system has answered.
    EXPECT_EQ(form->Left(), 400);
    EXPECT_EQ(form->Top(), 40);
    EXPECT_TRUE(FrameReaches(*form, {400, 40})) << form->frameGeometry().topLeft().x();
    // A resize keeps the frame where it is.
    form->SetClientWidth(300);
    form->SetLeft(200);
    form->SetClientHeight(250);
    EXPECT_TRUE(FrameReaches(*form, {200, 40}));
    EXPECT_EQ(form->size(), QSize(300, 250));

    form->SetVisible(false);
    form->SetTop(60);
    form->SetVisible(true);
    EXPECT_TRUE(FrameReaches(*form, {200, 60}));
    EXPECT_EQ(form->Left(), 200);
    EXPECT_EQ(form->Top(), 60);
    delete form;
}

TEST(Application, AFrameTheScreenCannotHoldMovesOntoItUnresized) {
    Form* form = nullptr;
    vcl::Application->CreateForm(form);
    const QRect area = form->screen()->availableGeometry();
    const QSize client(area.width() / 2 + 100, area.height() + 50);
    form->SetClientWidth(client.width());
    form->SetClientHeight(client.height());
    form->SetTop(40);
    form->SetLeft(area.width() / 2);
    // Taller than the screen, it keeps its top edge on it; past the right
    // edge, it moves back by as much.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect frame = form->frameGeometry();
            return frame.top() == area.top() && frame.right() == area.right();
        },
        2000))
        << form->frameGeometry().x() << "," << form->frameGeometry().y();
    EXPECT_EQ(form->size(), client);
    delete form;
}

// Counts the paint events of a widget, and what they covered.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST(Application, AnExposedWindowPaintsItsControlsAgain) {
    // Qt would copy its backing store for an exposure it has nothing dirty
    // for; the form paints its controls again instead, whatever part the
    // window system exposed.
    Form* form = nullptr;
    vcl::Application->CreateForm(form);
    auto* image = new vcl::TImage(form, "Image", {{0, 0, 100, 100}});
    PaintWatch watch(image);
    image->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.Painted.contains(image->rect()); }, 2000));
    watch.Painted = QRegion();

    QExposeEvent exposure(QRegion(0, 0, 3, 3));
    QCoreApplication::sendEvent(form->windowHandle(), &exposure);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.Painted.contains(image->rect()); }, 2000));
    delete form;
}

TEST(Application, EveryWindowCarriesTheIconOfTheResource) {
    const QIcon icon = QApplication::windowIcon();
    for (const int size : {16, 32, 48, 64})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    const QImage image = icon.pixmap(64).toImage();
    // The red x axis across the middle, and a transparent corner.
    EXPECT_EQ(image.pixelColor(50, 31), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);

    Form* form = nullptr;
    vcl::Application->CreateForm(form);
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_EQ(form->windowHandle()->icon().cacheKey(), icon.cacheKey());
    delete form;
}

TEST(Application, ClosingTheMainFormEndsTheLoopAndClosingAnotherOnlyHides) {
    Outer* outer = nullptr;
    vcl::Application->CreateForm(outer);
    outer->close();
    EXPECT_FALSE(outer->Visible());
    EXPECT_FALSE(vcl::Application->Terminated());
    outer->Inner->close();
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_EQ(vcl::Application->ExitCode(), 0);
    delete outer->Inner;
    delete outer;
}

TEST(Application, HaltLeavesTheHandlerAndEndsWithTheExitCode) {
    ErrorBoxSpy spy;
    bool after = false;
    vcl::Dispatch(
        [&](vcl::TObject*) {
            vcl::Halt(3);
            after = true;
        },
        nullptr);
    EXPECT_FALSE(after);
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_EQ(vcl::Application->ExitCode(), 3);
    EXPECT_TRUE(spy.Boxes.empty());
}

TEST(Application, MinimisingTheMainFormMinimisesTheOthersAndRestoringBringsThemBack) {
    Outer* outer = nullptr;
    vcl::Application->CreateForm(outer);
    outer->Inner->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(outer->isMinimized());
    outer->Inner->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outer->isMinimized());
    // A secondary window minimises alone.
    outer->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outer->Inner->isMinimized());
    delete outer->Inner;
    delete outer;
}

} // namespace
