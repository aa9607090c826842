#include "panel/ControlPanel.h"

#include <QFocusEvent>
#include <QStringList>

#include <array>
#include <span>

#include "numeric/Conversion.h"
#include "numeric/Errors.h"
#include "numeric/Extended.h"
#include "platform/Announcer.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Fonts.h"
#include "platform/PlainText.h"
#include "plot/Graph2d_2005.h"

TControl_Panel* Control_Panel = nullptr;

namespace {

using vcl::TDesign;
using vcl::TEdit;
using vcl::TStaticText;
using P = TControl_Panel;

// Which numbers of the Draw command a field holds.
enum class Holds { Vertex, Range, Matrix };
using enum Holds;

// A designed field: where it sits and its place in the tab order, its start
// value, and what it holds: to the command, to the ear (its accessible name,
// also its tooltip) and on request (its accessible description). The row
// labels and headings each belong to several fields, so every field says
// itself which value it holds.
struct FieldDesign {
    TEdit* TControl_Panel::*Field;
    const char* Name;
    TDesign Design;
    const char* Text;
    Holds Group;
    const char* Spoken;
    const char* Description;
};

// In the order of the design, which within each group is the order the Draw
// command reads them in.
// clang-format off
constexpr FieldDesign Fields[] = {
    {&P::EditX1,  "EditX1",  {{208, 33, 40, 21}, 12},  "-60", Range,  "x from", "left end of the x range"},
    {&P::EditX2,  "EditX2",  {{260, 33, 40, 21}, 14},  "60",  Range,  "x to",   "right end of the x range"},
    {&P::EditY1,  "EditY1",  {{208, 59, 40, 21}, 15},  "-60", Range,  "y from", "bottom end of the y range"},
    {&P::EditY2,  "EditY2",  {{260, 59, 40, 21}, 16},  "60",  Range,  "y to",   "top end of the y range"},
    {&P::EditA1,  "EditA1",  {{46, 117, 39, 21}, 1},   "-20", Vertex, "A's x", "x of vertex A"},
    {&P::EditA2,  "EditA2",  {{98, 117, 39, 21}, 2},   "-10", Vertex, "A's y", "y of vertex A"},
    {&P::EditB1,  "EditB1",  {{46, 143, 39, 21}, 3},   "10",  Vertex, "B's x", "x of vertex B"},
    {&P::EditB2,  "EditB2",  {{98, 143, 39, 21}, 4},   "50",  Vertex, "B's y", "y of vertex B"},
    {&P::EditC1,  "EditC1",  {{46, 169, 39, 21}, 11},  "30",  Vertex, "C's x", "x of vertex C"},
    {&P::EditC2,  "EditC2",  {{98, 169, 39, 21}, 5},   "25",  Vertex, "C's y", "y of vertex C"},
    {&P::EditT11, "EditT11", {{156, 117, 40, 21}, 20}, "1",   Matrix, "M1,1",  "matrix row 1, column 1"},
    {&P::EditT12, "EditT12", {{208, 117, 40, 21}, 21}, "0",   Matrix, "M1,2",  "matrix row 1, column 2"},
    {&P::EditT13, "EditT13", {{260, 117, 40, 21}, 22}, "0",   Matrix, "M1,3",  "matrix row 1, column 3"},
    {&P::EditT21, "EditT21", {{156, 143, 40, 21}, 23}, "0",   Matrix, "M2,1",  "matrix row 2, column 1"},
    {&P::EditT22, "EditT22", {{208, 143, 40, 21}, 24}, "1",   Matrix, "M2,2",  "matrix row 2, column 2"},
    {&P::EditT23, "EditT23", {{260, 143, 40, 21}, 25}, "0",   Matrix, "M2,3",  "matrix row 2, column 3"},
    {&P::EditT31, "EditT31", {{156, 169, 40, 21}, 26}, "0",   Matrix, "M3,1",  "matrix row 3, column 1"},
    {&P::EditT32, "EditT32", {{208, 169, 40, 21}, 27}, "0",   Matrix, "M3,2",  "matrix row 3, column 2"},
    {&P::EditT33, "EditT33", {{260, 169, 40, 21}, 28}, "1",   Matrix, "M3,3",  "matrix row 3, column 3"},
};
// clang-format on

// A designed static text, made just before the field it stands in front of
// (none: after every field), so that a screen reader walking the window meets
// each label before the fields it belongs to.
struct LabelDesign {
    TStaticText* TControl_Panel::*Label;
    const char* Name;
    TDesign Design;
    const char* Caption;
    int FontPixels;
    TEdit* TControl_Panel::*Before;
};

// clang-format off
constexpr LabelDesign Labels[] = {
    {&P::StaticText5,  "StaticText5",  {{195, 7, 39, 20}, 10},  "Scale",         vcl::LabelFontPixels,  &P::EditX1},
    {&P::StaticText2,  "StaticText2",  {{189, 33, 10, 20}, 17}, "x",             vcl::LabelFontPixels,  &P::EditX1},
    {&P::StaticText7,  "StaticText7",  {{189, 59, 11, 20}, 18}, "y",             vcl::LabelFontPixels,  &P::EditY1},
    {&P::StaticText4,  "StaticText4",  {{52, 91, 54, 20}, 9},   "Triangle",      vcl::LabelFontPixels,  &P::EditA1},
    {&P::StaticText1,  "StaticText1",  {{20, 117, 20, 20}, 7},  "A=",            vcl::LabelFontPixels,  &P::EditA1},
    {&P::StaticText6,  "StaticText6",  {{20, 143, 20, 20}, 13}, "B=",            vcl::LabelFontPixels,  &P::EditB1},
    {&P::StaticText3,  "StaticText3",  {{20, 169, 20, 20}, 8},  "C=",            vcl::LabelFontPixels,  &P::EditC1},
    {&P::StaticText8,  "StaticText8",  {{182, 91, 65, 20}, 19}, "Transform",     vcl::LabelFontPixels,  &P::EditT11},
    // How a vertex becomes a corner of the transformed triangle.
    {&P::StaticText9,  "StaticText9",  {{20, 40, 11, 15}, 29},  "Q",             vcl::NoticeFontPixels, nullptr},
    {&P::StaticText10, "StaticText10", {{33, 40, 74, 15}, 30},  "= (x, y, 1)·M", vcl::NoticeFontPixels, nullptr},
};
// clang-format on

// A field's number, rounded to a double. Text that is not a number, or a
// number beyond the double range, stops the command at this field (Reading):
// the field gets the focus with its text selected so that the user sees
// which one it was, and the message names it as a screen reader does
// ("M2,1: '12abc' is not a valid number.", "M1,2: Floating point overflow.").
double FieldValue(TEdit* field) {
    const vcl::Reading reading(field);
    const QString text = field->Text();
    vcl::Extended value;
    if (!vcl::TryStrToFloat(text.toStdString(), value))
        throw vcl::EConvertError("'", vcl::EchoText(text).toStdString(), "' is not a valid number");
    return vcl::StoreDouble(value);
}

// A control that gets the focus from a click in a window that was already
// active is named to the screen reader: Orca 43 takes such a focus change
// for the click's own and says nothing of it. A field is heard as the
// screen reader says it after Tab, its name, kind, value and description
// ("M2,2 text, 0.5, matrix row 2, column 2"), a long value cut in the
// middle. A click that activates the window is heard with the window.
class ClickedFocus : public QObject {
public:
    explicit ClickedFocus(QWidget* window) : QObject(window), m_announcer(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
            control->isActiveWindow())
            m_announcer.Announce(heard(control));
        return QObject::eventFilter(watched, event);
    }

private:
    static QString heard(QWidget* control) {
        if (auto* field = dynamic_cast<TEdit*>(control)) {
            QStringList said{field->accessibleName() + QStringLiteral(" text")};
            if (!field->Text().isEmpty())
                said << vcl::EchoText(field->Text());
            said << field->accessibleDescription();
            return said.join(QStringLiteral(", "));
        }
        return control->accessibleName().isEmpty() ? control->property("text").toString()
                                                   : control->accessibleName();
    }

    vcl::Announcer m_announcer;
};

// Reads the fields of a group, in the table's order, each into where the
// command keeps it as soon as it is read; the first text that is not a
// number stops it there.
void ReadFields(TControl_Panel& panel, Holds group, std::span<double* const> into) {
    auto next = into.begin();
    for (const FieldDesign& f : Fields) {
        if (f.Group == group)
            **next++ = FieldValue(panel.*f.Field);
    }
}

} // namespace

TControl_Panel::TControl_Panel() : vcl::TForm("Control_Panel", QStringLiteral("Control panel")) {
    SetDesignBounds(78, 105, 315, 225);

    Start_Button = new vcl::TButton(this, "Start_Button", {{13, 7, 59, 26}, 0}, "Draw");
    Button1 = new vcl::TButton(this, "Button1", {{78, 7, 59, 26}, 6}, "Exit");
    const auto makeLabels = [this](TEdit* TControl_Panel::*before) {
        for (const LabelDesign& l : Labels) {
            if (l.Before == before)
                this->*l.Label = new TStaticText(this, l.Name, l.Design,
                                                 QString::fromUtf8(l.Caption), l.FontPixels);
        }
    };
    for (const FieldDesign& f : Fields) {
        makeLabels(f.Field);
        this->*f.Field = new TEdit(this, f.Name, f.Design, QString::fromLatin1(f.Text));
    }
    makeLabels(nullptr);
    ApplyTabOrder();
    nameControls();

    OnCreate = [this](vcl::TObject* sender) { SetDrawCaption(sender); };
    Button1->OnClick = [this](vcl::TObject* sender) { Exit(sender); };
    Start_Button->OnClick = [this](vcl::TObject* sender) { Triangle(sender); };
}

void TControl_Panel::nameControls() {
    for (const FieldDesign& f : Fields) {
        TEdit* field = this->*f.Field;
        field->setAccessibleName(QString::fromLatin1(f.Spoken));
        field->setToolTip(QString::fromLatin1(f.Spoken));
        field->setAccessibleDescription(QString::fromLatin1(f.Description));
    }
    // The captions name the buttons; what they do is said on request.
    const struct {
        vcl::TButton* button;
        const char* does;
    } buttons[] = {
        {Start_Button, "Draws the axes, the triangle and its image in the plot window"},
        {Button1, "Closes both windows and ends the program"},
    };
    for (const auto& b : buttons) {
        b.button->setAccessibleDescription(QString::fromLatin1(b.does));
        b.button->setToolTip(QString::fromLatin1(b.does));
    }
    auto* const clicked = new ClickedFocus(this);
    for (const FieldDesign& f : Fields)
        (this->*f.Field)->installEventFilter(clicked);
    for (const auto& b : buttons)
        b.button->installEventFilter(clicked);
}

void TControl_Panel::SetDrawCaption(vcl::TObject*) {
    vcl::Application->CreateForm(Draw2D);
    Draw2D->SetClientWidth(500);
    Draw2D->SetClientHeight(500);
    Draw2D->SetPlotSize(500, 500);
    Draw2D->ClearPlot(255, 255, 255);
    Draw2D->SetTop(40);
    Draw2D->SetLeft(400);
    Draw2D->SetCaption(QStringLiteral("Linear Transform"));
    Draw2D->SetVisible(true);
}

void TControl_Panel::Exit(vcl::TObject*) {
    Draw2D->SetVisible(false);
    vcl::Halt(0);
}

void TControl_Panel::Triangle(vcl::TObject*) {
    Draw2D->ClearPlot(255, 255, 255);

    ReadFields(*this, Holds::Vertex,
               std::array{&Draw2D->A.X, &Draw2D->A.Y, &Draw2D->B.X, &Draw2D->B.Y, &Draw2D->C.X,
                          &Draw2D->C.Y});
    Draw2D->A.W = 1;
    Draw2D->B.W = 1;
    Draw2D->C.W = 1;
    ReadFields(*this, Holds::Range,
               std::array{&Draw2D->XMin, &Draw2D->XMax, &Draw2D->YMin, &Draw2D->YMax});
    TMatrix3 M;
    ReadFields(*this, Holds::Matrix,
               std::array{&M.M[0][0], &M.M[0][1], &M.M[0][2], &M.M[1][0], &M.M[1][1], &M.M[1][2],
                          &M.M[2][0], &M.M[2][1], &M.M[2][2]});

    Draw2D->SetScale(Draw2D->XMin, Draw2D->XMax, Draw2D->YMin, Draw2D->YMax);

    vcl::TCanvas& canvas = Draw2D->Image1->Canvas();
    Draw2D->DrawColor = {255, 0, 0};
    canvas.Pen.Width = 1;
    const TDrawColor axes = Draw2D->DrawColor;
    Draw2D->DrawXAxis(Draw2D->XMin, Draw2D->XMax, 0, axes.R, axes.G, axes.B);
    Draw2D->DrawYAxis(Draw2D->YMin, Draw2D->YMax, 0, axes.R, axes.G, axes.B);

    Draw2D->DrawColor = {0, 160, 160};
    canvas.Pen.Width = 2;
    const TDrawColor triangle = Draw2D->DrawColor;
    Draw2D->DrawTriangle(Draw2D->A, Draw2D->B, Draw2D->C, triangle.R, triangle.G, triangle.B);

    Draw2D->TransformTriangle(Draw2D->A, Draw2D->B, Draw2D->C, M, Draw2D->TransA, Draw2D->TransB,
                              Draw2D->TransC);
    Draw2D->DrawColor = {160, 200, 0};
    const TDrawColor transformed = Draw2D->DrawColor;
    Draw2D->DrawTriangle(Draw2D->TransA, Draw2D->TransB, Draw2D->TransC, transformed.R,
                         transformed.G, transformed.B);
}
