#include "tests/panel/PanelFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

namespace {

struct Designed {
    const char* name;
    QRect bounds;
    const char* text;
};

TEST_F(PanelTest, ControlsHaveTheirDesignedNamesBoundsAndTexts) {
    const Designed controls[] = {
        {"Start_Button", {13, 7, 59, 26}, "Draw"}, {"Button1", {78, 7, 59, 26}, "Exit"},
        {"EditX1", {208, 33, 40, 21}, "-60"},      {"EditX2", {260, 33, 40, 21}, "60"},
        {"EditY1", {208, 59, 40, 21}, "-60"},      {"EditY2", {260, 59, 40, 21}, "60"},
        {"EditA1", {46, 117, 39, 21}, "-20"},      {"EditA2", {98, 117, 39, 21}, "-10"},
        {"EditB1", {46, 143, 39, 21}, "10"},       {"EditB2", {98, 143, 39, 21}, "50"},
        {"EditC1", {46, 169, 39, 21}, "30"},       {"EditC2", {98, 169, 39, 21}, "25"},
        {"EditT11", {156, 117, 40, 21}, "1"},      {"EditT12", {208, 117, 40, 21}, "0"},
        {"EditT13", {260, 117, 40, 21}, "0"},      {"EditT21", {156, 143, 40, 21}, "0"},
        {"EditT22", {208, 143, 40, 21}, "1"},      {"EditT23", {260, 143, 40, 21}, "0"},
        {"EditT31", {156, 169, 40, 21}, "0"},      {"EditT32", {208, 169, 40, 21}, "0"},
        {"EditT33", {260, 169, 40, 21}, "1"},
    };
    for (const auto& c : controls) {
        QWidget* control = panel->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.bounds) << c.name;
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            text = edit->text();
        else if (auto* button = qobject_cast<QPushButton*>(control))
            text = button->text();
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name;
    }
}

TEST_F(PanelTest, LabelsSitWhereDesignedAndGrowOnlyToFitTheirText) {
    const Designed labels[] = {
        {"StaticText5", {195, 7, 39, 20}, "Scale"}, {"StaticText2", {189, 33, 10, 20}, "x"},
        {"StaticText7", {189, 59, 11, 20}, "y"},    {"StaticText4", {52, 91, 54, 20}, "Triangle"},
        {"StaticText1", {20, 117, 20, 20}, "A="},   {"StaticText6", {20, 143, 20, 20}, "B="},
        {"StaticText3", {20, 169, 20, 20}, "C="},   {"StaticText8", {182, 91, 65, 20}, "Transform"},
        {"StaticText9", {20, 40, 11, 15}, nullptr}, {"StaticText10", {33, 40, 74, 15}, nullptr},
    };
    for (const auto& c : labels) {
        auto* label = panel->findChild<QLabel*>(QString::fromLatin1(c.name));
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->pos(), c.bounds.topLeft()) << c.name;
        EXPECT_EQ(label->height(), c.bounds.height()) << c.name;
        EXPECT_GE(label->width(), c.bounds.width()) << c.name;
        EXPECT_GE(label->width(), label->sizeHint().width()) << c.name;
        if (c.text)
            EXPECT_EQ(label->text(), QString::fromLatin1(c.text)) << c.name;
        else
            EXPECT_FALSE(label->text().isEmpty()) << c.name;
    }
    EXPECT_EQ(panel->StaticText5->font().pixelSize(), 15);
    EXPECT_EQ(panel->StaticText9->font().pixelSize(), 9);
    EXPECT_EQ(panel->EditA1->font().pixelSize(), 10);
}

TEST_F(PanelTest, EveryFieldSaysWhichValueItHoldsAndTheButtonsWhatTheyDo) {
    const struct {
        const char* field;
        const char* name;
    } fields[] = {
        {"EditX1", "x from"}, {"EditX2", "x to"},  {"EditY1", "y from"}, {"EditY2", "y to"},
        {"EditA1", "A's x"},  {"EditA2", "A's y"}, {"EditB1", "B's x"},  {"EditB2", "B's y"},
        {"EditC1", "C's x"},  {"EditC2", "C's y"}, {"EditT11", "M1,1"},  {"EditT12", "M1,2"},
        {"EditT13", "M1,3"},  {"EditT21", "M2,1"}, {"EditT22", "M2,2"},  {"EditT23", "M2,3"},
        {"EditT31", "M3,1"},  {"EditT32", "M3,2"}, {"EditT33", "M3,3"},
    };
    QSet<QString> names;
    QSet<QString> descriptions;
    for (const auto& f : fields) {
        auto* field = panel->findChild<QLineEdit*>(QString::fromLatin1(f.field));
        ASSERT_NE(field, nullptr) << f.field;
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(heard, nullptr) << f.field;
        EXPECT_EQ(heard->role(), QAccessible::EditableText) << f.field;
        EXPECT_EQ(heard->text(QAccessible::Name), QString::fromLatin1(f.name)) << f.field;
        EXPECT_EQ(field->toolTip(), QString::fromLatin1(f.name)) << f.field;
        names.insert(heard->text(QAccessible::Name));
        descriptions.insert(heard->text(QAccessible::Description));
    }
    EXPECT_EQ(names.size(), std::size(fields));
    EXPECT_EQ(descriptions.size(), std::size(fields));
    EXPECT_FALSE(descriptions.contains(QString()));

    for (QPushButton* button : {panel->Start_Button, panel->Button1}) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(heard->text(QAccessible::Name), button->text());
        EXPECT_FALSE(heard->text(QAccessible::Description).isEmpty())
            << button->text().toStdString();
    }
}

TEST_F(PanelTest, TheWindowIsDesignedAndShownLast) {
    EXPECT_EQ(panel->Caption(), QStringLiteral("Control panel"));
    EXPECT_EQ(panel->Left(), 78);
    EXPECT_EQ(panel->Top(), 105);
    EXPECT_EQ(panel->ClientWidth(), 315 - 8);
    EXPECT_EQ(panel->ClientHeight(), 225 - 27);
    EXPECT_TRUE(panel->Visible());
}

TEST_F(PanelTest, TabOrderFollowsTheDesign) {
    const char* order[] = {"Start_Button", "EditA1",      "EditA2",  "EditB1",  "EditB2",
                           "EditC2",       "Button1",     "EditC1",  "EditX1",  "EditX2",
                           "EditY1",       "EditY2",      "EditT11", "EditT12", "EditT13",
                           "EditT21",      "EditT22",     "EditT23", "EditT31", "EditT32",
                           "EditT33",      "Start_Button"};
    QWidget* widget = panel->Start_Button;
    for (std::size_t i = 1; i < std::size(order); ++i) {
        widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        EXPECT_EQ(widget->objectName(), QString::fromLatin1(order[i])) << "after " << order[i - 1];
    }
}

TEST_F(PanelTest, StartUpCreatesThePlotWindowAsTheMainWindow) {
    ASSERT_NE(Draw2D, nullptr);
    EXPECT_EQ(vcl::Application->MainForm(), Draw2D);
    EXPECT_EQ(Draw2D->Caption(), QStringLiteral("Linear Transform"));
    EXPECT_EQ(Draw2D->Left(), 400);
    EXPECT_EQ(Draw2D->Top(), 40);
    EXPECT_EQ(Draw2D->ClientWidth(), 500);
    EXPECT_EQ(Draw2D->ClientHeight(), 500);
    EXPECT_TRUE(Draw2D->Visible());
    EXPECT_EQ(Image().size(), QSize(500, 500));
    EXPECT_TRUE(IsWhite());
}

TEST_F(PanelTest, ExitHidesThePlotWindowAndEndsWithCodeZero) {
    QTest::mouseClick(panel->Button1, Qt::LeftButton);
    EXPECT_FALSE(Draw2D->Visible());
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_EQ(vcl::Application->ExitCode(), 0);
}

TEST_F(PanelTest, ClosingThePanelOnlyHidesItAndClosingThePlotEnds) {
    panel->close();
    EXPECT_FALSE(panel->Visible());
    EXPECT_FALSE(vcl::Application->Terminated());
    EXPECT_TRUE(Draw2D->Visible());
    Draw2D->close();
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_EQ(vcl::Application->ExitCode(), 0);
}

TEST_F(PanelTest, EnterAndEscapeInAFieldRunNoButton) {
    ErrorBoxSpy spy;
    Type(panel->EditX2, QStringLiteral("-60")); // Draw would fail with a box
    QTest::keyClick(panel->EditX2, Qt::Key_Return);
    QTest::keyClick(panel->EditX2, Qt::Key_Enter);
    QTest::keyClick(panel->EditX2, Qt::Key_Escape);
    EXPECT_TRUE(spy.Boxes.empty());
    EXPECT_FALSE(vcl::Application->Terminated());
    EXPECT_TRUE(IsWhite());
}

} // namespace
