/*
 * Runs the Draw command with chosen field texts and reads the outcome from the surface's pixels,
 * the values kept in Draw2D, the error boxes and the spoken description. A Draw reads the fields,
 * then draws the x axis, the y axis, the triangle and last the transformed triangle; an error
 * stops it there and what was drawn stays. Tests that expect or rule out a box create an
 * ErrorBoxSpy before pressing Draw. Expected pixels follow from the default ranges, -60 to 60 over
 * 500 pixels: column (x + 60) * 500 / 120 and row (60 - y) * 500 / 120, rounded, so (-20, -10)
 * lands on (167, 292).
 */
#include "tests/panel/PanelFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>

#include <optional>

#include "plot/Accessibility.h"

namespace {

// Red is for the axes with their ticks and labels, teal for the triangle, lime for the transformed
// one. Pixels are compared exactly, so a blended edge would count as none of them.
const QColor Red(255, 0, 0);
const QColor Teal(0, 160, 160);
const QColor Lime(160, 200, 0);

TEST_F(PanelTest, DefaultDrawShowsAxesAndTheTransformedTriangleOverTheTriangle) {
    PressDraw();
    // Both axis lines, away from the triangle and the labels.
    for (int i = 0; i < 500; ++i) {
        // The sides cross row 250 near columns 188 and 227, where lime covers the red.
        if (i < 140 || i > 400) {
            EXPECT_EQ(At(i, 250), Red) << i;
        }
        // Here the sides cross column 250 near rows 126 and 234.
        if (i < 30 || i > 300) {
            EXPECT_EQ(At(250, i), Red) << i;
        }
    }
    // Ticks stand at every tenth unit: -50 gives 10 * 500 / 120 = 41.7, so column 42. Row 247 is
    // three above the axis, so only a tick can make it red. Column 250 is left out, being the y
    // axis itself.
    for (const int column : {42, 83, 125, 167, 208, 292, 333, 375, 417})
        EXPECT_EQ(At(column, 247), Red) << column;
    for (const QPoint corner : {QPoint(167, 292), QPoint(292, 42), QPoint(375, 146)})
        EXPECT_EQ(At(corner.x(), corner.y()), Lime) << corner.x() << "," << corner.y();
    // The identity matrix puts the second triangle exactly on the first, and being drawn later it
    // hides all of the teal.
    EXPECT_EQ(Count(Teal), 0);
    EXPECT_GT(Count(Lime), 500);

    EXPECT_EQ(Draw2D->A.W, 1);
    EXPECT_EQ(Draw2D->C.Y, 25);
    EXPECT_EQ(Draw2D->XMin, -60);
    EXPECT_EQ(Draw2D->YMax, 60);
    // Equal to B's own y, as the matrix is the identity.
    EXPECT_EQ(Draw2D->TransB.Y, 50);
    // Colour and pen width are still those of the last thing drawn, the transformed triangle.
    EXPECT_EQ(Draw2D->DrawColor.R, 160);
    EXPECT_EQ(Draw2D->DrawColor.G, 200);
    EXPECT_EQ(Draw2D->Image1->Canvas().Pen.Width, 2);
}

TEST_F(PanelTest, ASideFromFarAboveToFarBelowCrossesEveryRowWhereItRuns) {
    // Side A–B runs from pixel (100, −1000000) to (400, 1000000): at column
    // 250 on row 0, 250.075 on row 499.
    Type(panel->EditA1, "-36");
    Type(panel->EditA2, "240060");
    Type(panel->EditB1, "36");
    Type(panel->EditB2, "-239940");
    ErrorBoxSpy spy;
    PressDraw();
    ASSERT_TRUE(spy.Boxes.empty());
    int faults = 0;
    // Each row must have some lime, and none away from columns 249 to 251. Faults are summed so
    // that a broken line gives one failure and not hundreds.
    for (int row = 0; row < 500; ++row) {
        int lime = 0;
        // The window leaves out the two other sides, which stay close to column 375 within the
        // surface, because C is at (375, 146) and their far ends are a million rows away.
        for (int column = 150; column < 350; ++column) {
            if (At(column, row) != Lime)
                continue;
            ++lime;
            faults += column < 249 || column > 251;
        }
        faults += lime == 0;
    }
    EXPECT_EQ(faults, 0);
}

TEST_F(PanelTest, DrawingTwiceGivesTheSamePicture) {
    PressDraw();
    // A deep copy, which the next Draw cannot paint over.
    const QImage first = Image().copy();
    PressDraw();
    EXPECT_TRUE(Image() == first);
}

// Points are row vectors: x' = x * T11 + y * T21 + T31 and y' = x * T12 + y * T22 + T32. A (-20,
// -10) becomes (10 + 10, -20 + 5) = (20, -15), which is pixel (333, 313) after 312.5 is rounded
// up. Swapping T12 and T21 would turn the triangle the other way and miss these corners.
TEST_F(PanelTest, QuarterTurnMatrixMovesTheCorners) {
    Type(panel->EditT11, "0");
    Type(panel->EditT12, "1");
    Type(panel->EditT21, "-1");
    Type(panel->EditT22, "0");
    Type(panel->EditT31, "10");
    Type(panel->EditT32, "5");
    PressDraw();
    for (const QPoint corner : {QPoint(333, 313), QPoint(83, 188), QPoint(188, 104)})
        EXPECT_EQ(At(corner.x(), corner.y()), Lime) << corner.x() << "," << corner.y();
    // The original triangle keeps its place, and its corners now show, since the turned one no
    // longer covers them.
    for (const QPoint corner : {QPoint(167, 292), QPoint(292, 42), QPoint(375, 146)})
        EXPECT_EQ(At(corner.x(), corner.y()), Teal) << corner.x() << "," << corner.y();
}

TEST_F(PanelTest, ThePlotIsDescribedInWordsAfterEveryDraw) {
    const auto heard = [] { return Draw2D->Image1->accessibleDescription().toStdString(); };
    EXPECT_EQ(heard(), "Empty plot.");

    // A turn by 60 degrees and a shift.
    const char* const matrix[][2] = {{"EditT11", "0.5"},    {"EditT12", "0.866"},
                                     {"EditT21", "-0.866"}, {"EditT22", "0.5"},
                                     {"EditT31", "10"},     {"EditT32", "-15"}};
    for (const auto& [field, text] : matrix)
        Type(panel->findChild<vcl::TEdit*>(QString::fromLatin1(field)), QString::fromLatin1(text));
    PressDraw();
    // The area factor is the determinant, 0.5 * 0.5 + 0.866 * 0.866 = 0.999956, with its digits
    // spelled out one by one. It is positive, hence not mirrored.
    const std::string drawn = "x and y from minus 60 to 60. Triangle in view. Image in view, "
                              "not mirrored, area 0 point 9 9 9 9 5 6 times the triangle's.";
    EXPECT_EQ(heard(), drawn);
    // Spoken at once, as the focus stays on Draw.
    EXPECT_EQ(Draw2D->Accessibility().Announced().toStdString(), drawn);

    ErrorBoxSpy spy;
    Type(panel->EditY1, "60");
    Type(panel->EditY2, "-60");
    PressDraw();
    // Mirrored top to bottom: both lines are drawn, the y axis's ticks are not.
    EXPECT_EQ(heard(), "x from minus 60 to 60, y from 60 to minus 60. x axis in view, factor 10 "
                       "to the power 1, y axis in view, without ticks. Stopped by the error "
                       "Floating point division by zero.");
    panel->EditA2->SetText(QStringLiteral("\u05D0"));
    PressDraw();
    EXPECT_EQ(heard(), "Empty plot. Stopped by the error A's y, '\u05D0' is not a valid number.");
    // The second failure changed the description but not the announcement, so the text expected
    // below is still that of the Draw before it.
    EXPECT_EQ(spy.Boxes.size(), 2u);
    // What was drawn before the error is heard with it; before anything
    // was drawn, the box speaks alone.
    EXPECT_EQ(Draw2D->Accessibility().Announced().toStdString(),
              "x from minus 60 to 60, y from 60 to minus 60. x axis in view, factor 10 to the "
              "power 1, y axis in view, without ticks. Stopped by the error Floating point "
              "division by zero.");
}

// The third column feeds only W, and the picture stays the same because X and Y are not divided by
// it.
TEST_F(PanelTest, TheThirdMatrixColumnChangesNothingDrawn) {
    PressDraw();
    const QImage identity = Image().copy();
    Type(panel->EditT13, "2");
    Type(panel->EditT23, "-7.5");
    Type(panel->EditT33, "5");
    PressDraw();
    EXPECT_TRUE(Image() == identity);
    // -20 * 2 + -10 * -7.5 + 1 * 5 = 40, which shows that the column was read and used.
    EXPECT_EQ(Draw2D->TransA.W, 40);
}

TEST_F(PanelTest, SpacesAndTabsAroundANumberAreIgnored) {
    PressDraw();
    const QImage expected = Image().copy();
    Type(panel->EditA1, "-20 ");
    // Set directly, since pressing the Tab key would move the focus instead of entering a tab.
    panel->EditA2->setText(QStringLiteral("\t-10\t "));
    PressDraw();
    EXPECT_EQ(Draw2D->A.X, -20);
    EXPECT_EQ(Draw2D->A.Y, -10);
    EXPECT_TRUE(Image() == expected);
}

TEST_F(PanelTest, AnEmptyFieldIsZero) {
    Type(panel->EditC1, "");
    PressDraw();
    EXPECT_EQ(Draw2D->C.X, 0);
}

// One failing Draw: the texts to enter, the box expected and what is left on the surface. The rows
// give their values by position, so a new member must go at the end or each row needs changing.
struct Failure {
    const char* name;
    std::vector<std::pair<const char*, const char*>> fields;
    const char* message;
    // What the surface shows afterwards.
    bool white;
    // These three are looked at only when white is false. In rows with a white surface they are
    // there just to reach atFault.
    bool xAxis = false;
    bool yAxisLine = false;
    bool triangle = false;
    // The field at fault, which then has the focus with its text selected.
    const char* atFault = nullptr;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter, so it must stay in
// the namespace of Failure.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.name;
}

class DrawFailure : public PanelTest, public testing::WithParamInterface<Failure> {};

TEST_P(DrawFailure, EndsTheCommandWithTheBoxAndKeepsWhatWasDrawn) {
    const Failure& f = GetParam();
    for (const auto& [field, text] : f.fields)
        Type(panel->findChild<vcl::TEdit*>(QString::fromLatin1(field)), QString::fromUtf8(text));
    ErrorBoxSpy spy;
    PressDraw();
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text, QString::fromUtf8(f.message));
    EXPECT_EQ(spy.Boxes[0].Caption, vcl::Application->Title());
    // Only a text that cannot be read has a field at fault. An error while drawing comes from
    // several values together and leaves the focus on the Draw button.
    if (f.atFault) {
        auto* field = panel->findChild<vcl::TEdit*>(QString::fromLatin1(f.atFault));
        EXPECT_EQ(panel->focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->Text());
    } else {
        EXPECT_EQ(panel->focusWidget(), panel->Start_Button);
    }
    EXPECT_EQ(IsWhite(), f.white);
    if (!f.white) {
        // The x axis counts only with its line and the tick at column 42. A line that stopped
        // before its ticks, as with a reversed x range, therefore gives false although the row is
        // red.
        EXPECT_EQ(At(10, 250) == Red && At(42, 247) == Red, f.xAxis);
        EXPECT_EQ(At(250, 10) == Red, f.yAxisLine);
        EXPECT_EQ(Count(Teal) > 0, f.triangle);
        // Lime comes last, so no failure in the table gets that far, not even that of a
        // transformed vertex.
        EXPECT_EQ(Count(Lime), 0);
    }
    EXPECT_FALSE(vcl::Application->Terminated());
}

// Rows with atFault name the field in their message and leave the surface white, because all
// fields are read before anything is drawn. The others fail when a pixel position or a scale is
// worked out. With A's x at 1e9 the column is about 4.2e9, above the 32-bit limit of 2147483647. A
// y range near 10000000 puts the x axis at row 10000001 * 500, also too far, so nothing is drawn;
// the same x range only stops the y axis, which comes later. Names become part of the test names,
// so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawFailure,
    testing::Values(
        Failure{"EqualXEnds",
                {{"EditX1", "10"}, {"EditX2", "10"}},
                "Floating point division by zero.",
                true},
        Failure{"EqualYEnds",
                {{"EditY1", "-3"}, {"EditY2", "-3"}},
                "Floating point division by zero.",
                true},
        Failure{"ReversedX",
                {{"EditX1", "60"}, {"EditX2", "-60"}},
                "Floating point division by zero.",
                false,
                false,
                false,
                false},
        Failure{"ReversedY",
                {{"EditY1", "60"}, {"EditY2", "-60"}},
                "Floating point division by zero.",
                false,
                true,
                true,
                false},
        Failure{"BeyondTheDoubleRange",
                {{"EditB2", "1e400"}},
                "B's y: Floating point overflow.",
                true,
                false,
                false,
                false,
                "EditB2"},
        Failure{"BeyondTheExtendedRange",
                {{"EditT22", "1e5000"}},
                "M2,2: Floating point overflow.",
                true,
                false,
                false,
                false,
                "EditT22"},
        Failure{"ARangeBeyondTheDoubleRange",
                {{"EditY1", "-1e309"}},
                "y from: Floating point overflow.",
                true,
                false,
                false,
                false,
                "EditY1"},
        Failure{"VertexFarOff",
                {{"EditA1", "1e9"}},
                "Invalid floating point operation.",
                false,
                true,
                true,
                false},
        Failure{"TransformedVertexFarOff",
                {{"EditT11", "1e9"}},
                "Invalid floating point operation.",
                false,
                true,
                true,
                true},
        Failure{"YRangeFarFromZero",
                {{"EditY1", "10000000"}, {"EditY2", "10000001"}},
                "Invalid floating point operation.",
                true},
        Failure{"XRangeFarFromZero",
                {{"EditX1", "10000000"}, {"EditX2", "10000001"}},
                "Invalid floating point operation.",
                false,
                false,
                false,
                false},
        Failure{"TickIndicesBeyond32Bits",
                {{"EditX1", "1e12"}, {"EditX2", "1000000000001"}},
                "Invalid floating point operation.",
                false,
                false,
                false,
                false},
        Failure{"CommaDecimal",
                {{"EditT11", "1,5"}},
                "M1,1: '1,5' is not a valid number.",
                true,
                false,
                false,
                false,
                "EditT11"},
        Failure{"TrailingLetter",
                {{"EditA1", "1.5x"}},
                "A's x: '1.5x' is not a valid number.",
                true,
                false,
                false,
                false,
                "EditA1"},
        Failure{"SignAlone",
                {{"EditY2", "-"}},
                "y to: '-' is not a valid number.",
                true,
                false,
                false,
                false,
                "EditY2"},
        Failure{"DanglingExponent",
                {{"EditC2", "2e"}},
                "C's y: '2e' is not a valid number.",
                true,
                false,
                false,
                false,
                "EditC2"},
        Failure{"Markup",
                {{"EditA1", "<b>5</b>"}},
                "A's x: '<b>5</b>' is not a valid number.",
                true,
                false,
                false,
                false,
                "EditA1"},
        Failure{"Entity",
                {{"EditX2", "&lt;"}},
                "x to: '&lt;' is not a valid number.",
                true,
                false,
                false,
                false,
                "EditX2"},
        Failure{"LongText",
                {{"EditT33", "<img src=\"/dev/zero\"><img src=\"/dev/zero\">"}},
                "M3,3: '<img src=\"/dev/zero\"\u2026mg src=\"/dev/zero\">' is not a valid number.",
                true,
                false,
                false,
                false,
                "EditT33"}),
    [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, FarRangesLeaveOnlyTheLineThatWasDrawn) {
    // The x range is far from zero: the x axis is drawn, then the column of
    // x = 0 leaves the 32-bit range and the y axis never comes.
    Type(panel->EditX1, "10000000");
    // The range is 1 wide, so x = 0 would be at column -10000000 * 500 = -5e9, below the smallest
    // 32-bit integer.
    Type(panel->EditX2, "10000001");
    ErrorBoxSpy spy;
    PressDraw();
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(At(10, 250), Red);
    // The line alone covers 500 pixels, so a higher count needs ticks or labels as well.
    EXPECT_EQ(Count(Red) > 500, true); // the x axis with its ticks
    EXPECT_NE(At(250, 10), Red);
}

TEST_F(PanelTest, BadTextStopsAtItsFieldWhichGetsTheFocusWithItsTextSelected) {
    Type(panel->EditB1, "abc");
    Type(panel->EditX1, "also bad");
    ErrorBoxSpy spy;
    PressDraw();
    // A single box shows that reading ended at B's x and never came to the bad text in EditX1.
    ASSERT_EQ(spy.Boxes.size(), 1u);
    // Fields are read in order: the vertex before the range.
    EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("B's x: 'abc' is not a valid number."));
    EXPECT_EQ(panel->focusWidget(), panel->EditB1);
    EXPECT_EQ(panel->EditB1->selectedText(), QStringLiteral("abc"));
    // Values are stored as they are read: A is already there, while B still has its 0 from before
    // the first Draw.
    EXPECT_EQ(Draw2D->A.X, -20);
    EXPECT_EQ(Draw2D->B.X, 0);
}

TEST_F(PanelTest, TextInAnyScriptIsQuotedApartOverThePanelAndItsFieldGetsTheFocus) {
    const QString digits(6000, QLatin1Char('7'));
    const struct {
        const char* name;
        QString typed;
        QString quoted;
    } cases[] = {
        {"Hebrew, then digits", QStringLiteral("\u05D0\u05D1 12"),
         QStringLiteral("\u05D0\u05D1 12")},
        {"digits, Hebrew, Latin", QStringLiteral("12\u05D0x"), QStringLiteral("12\u05D0x")},
        {"Arabic", QStringLiteral("\u0661\u0662 \u0639\u062F\u062F"),
         QStringLiteral("\u0661\u0662 \u0639\u062F\u062F")},
        {"NKo digits", QStringLiteral("\u07C1\u07C2"), QStringLiteral("\u07C1\u07C2")},
        {"variation selector", QStringLiteral("5\uFE0F"), QStringLiteral("5\\uFE0F")},
        {"Hangul filler and Braille blank", QStringLiteral("\u31641\u2800"),
         QStringLiteral("\\u31641\\u2800")},
        {"a letter after 6000 digits", digits + QLatin1Char('x'),
         QString(20, QLatin1Char('7')) + QChar(0x2026) + QString(18, QLatin1Char('7')) +
             QLatin1Char('x')},
    };
    for (const auto& c : cases) {
        panel->EditB2->SetText(c.typed);
        // Takes the focus away from EditB2, which has it from the round before; otherwise the
        // focus check below could pass without the Draw moving it.
        panel->Start_Button->setFocus();
        ErrorBoxSpy spy;
        PressDraw();
        ASSERT_EQ(spy.Boxes.size(), 1u) << c.name;
        EXPECT_EQ(spy.Boxes[0].Quoted, c.quoted) << c.name;
        EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("B's y: '") + c.quoted +
                                         QStringLiteral("' is not a valid number."))
            << c.name;
        EXPECT_EQ(spy.Boxes[0].Owner, panel) << c.name;
        EXPECT_EQ(panel->focusWidget(), panel->EditB2) << c.name;
        // The field selects its whole text, also when the box quotes it shortened.
        EXPECT_EQ(panel->EditB2->selectedText(), c.typed) << c.name;
    }
    // A well-formed number that long is beyond the range: nothing to quote.
    panel->EditB2->SetText(digits);
    ErrorBoxSpy spy;
    PressDraw();
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("B's y: Floating point overflow."));
    // An overflow message repeats nothing of the text, so there is no quoted part.
    EXPECT_FALSE(spy.Boxes[0].Quoted.has_value());
    EXPECT_EQ(panel->focusWidget(), panel->EditB2);
}

// The text has 10000 * 10 = 100,000 characters, while QLineEdit by default holds 32,767. The field
// must therefore raise that limit, or the end quoted in the box would not be the end of what was
// set.
TEST_F(PanelTest, AHugeTextIsKeptWholeAndQuotedByItsStartAndEnd) {
    QString pasted;
    for (int i = 0; i < 10000; ++i)
        pasted += QStringLiteral("abcdefghij");
    panel->EditA1->SetText(pasted);
    ASSERT_EQ(panel->EditA1->Text(), pasted);
    ErrorBoxSpy spy;
    PressDraw();
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text.toStdString(),
              "A's x: 'abcdefghijabcdefghij\u2026bcdefghijabcdefghij' is not a valid number.");
}

// Pasted as a user pastes, with the clipboard and the paste key; each field
// reads all of its text, wherever in it the number is decided.
TEST_F(PanelTest, APasteIsReadWholeHoweverLong) {
    // Adds whole pieces until the size is reached, so the text can be a little longer and always
    // ends with a full piece. The markup piece has 41 characters, which makes 2440 pieces and
    // 100,040 characters.
    const auto repeated = [](const char* piece, qsizetype size) {
        QString text;
        while (text.size() < size)
            text += QString::fromLatin1(piece);
        return text;
    };
    // The deciding character is put where a shortened read would miss it. The first two texts have
    // 32,768 characters, one more than QLineEdit's default limit, with the 5 or the x in last
    // place. The third is 1 with 4850 zeros and e-5130, so 10 to the power 4850 - 5130 = -280,
    // although that exponent alone is below the extended range. The fourth fills the field
    // exactly: a sign, MaxLength - 5 zeros and four more characters. In the last box tab and line
    // break appear as escapes, each counted as two of the 19 characters at the end.
    const struct {
        const char* name;
        QString pasted;
        std::optional<double> x; // the vertex's x, or none when a box comes
        const char* box;
    } cases[] = {
        {"32,768 characters of 0…0.5", QString(32765, u'0') + QStringLiteral("0.5"), 0.5, ""},
        {"1 × 32,767 then x", QString(32767, u'1') + QLatin1Char('x'), std::nullopt,
         "A's x: '11111111111111111111\u2026111111111111111111x' is not a valid number."},
        {"1e-280 at a scale of -5130",
         QStringLiteral("1") + QString(4850, u'0') + QStringLiteral("e-5130"), 1e-280, ""},
        {"a million characters of -0…0.25",
         QLatin1Char('-') + QString(vcl::TEdit::MaxLength - 5, u'0') + QStringLiteral("0.25"),
         -0.25, ""},
        {"100 kB of markup, tabs and line breaks",
         repeated("<b>5</b> &lt;img src=\"/dev/zero\"&gt;\t1e5\n", 100000), std::nullopt,
         "A's x: '<b>5</b> &lt;img src\u2026ev/zero\"&gt;\\t1e5\\n' is not a valid number."},
    };
    for (const auto& c : cases) {
        QApplication::clipboard()->setText(c.pasted);
        panel->EditA1->setFocus();
        // With everything selected the paste replaces the old text instead of being inserted into
        // it.
        panel->EditA1->selectAll();
        QTest::keySequence(panel->EditA1, QKeySequence::Paste);
        // Compared inside ASSERT_TRUE, because ASSERT_EQ would print both texts, up to a million
        // characters each, on failure.
        ASSERT_TRUE(panel->EditA1->Text() == c.pasted)
            << c.name << ": the field holds " << panel->EditA1->Text().size() << " of "
            << c.pasted.size() << " characters";
        ErrorBoxSpy spy;
        PressDraw();
        if (c.x) {
            EXPECT_TRUE(spy.Boxes.empty()) << c.name;
            // Exact equality is meant: the text has to give the same double as the literal in the
            // table.
            EXPECT_EQ(Draw2D->A.X, *c.x) << c.name;
            // Only A was changed, so C's corner shows that the Draw went through to the
            // transformed triangle.
            EXPECT_EQ(At(375, 146), Lime) << c.name;
        } else {
            ASSERT_EQ(spy.Boxes.size(), 1u) << c.name;
            EXPECT_EQ(spy.Boxes[0].Text.toStdString(), c.box) << c.name;
        }
    }
}

TEST_F(PanelTest, AfterAnErrorTheNextDrawWorks) {
    Type(panel->EditX1, "10");
    Type(panel->EditX2, "10");
    ErrorBoxSpy spy;
    PressDraw();
    EXPECT_TRUE(IsWhite());
    Type(panel->EditX1, "-60");
    Type(panel->EditX2, "60");
    PressDraw();
    // Still the one box of the first Draw; the second added none.
    EXPECT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(At(375, 146), Lime);
}

} // namespace
