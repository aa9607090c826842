#include "ControlPanel.h"

#include "Application.h"
#include "Controls.h"
#include "Conversion.h"
#include "Errors.h"
#include "Extended.h"
#include "Fonts.h"
#include "Graph2d_2005.h"
#include "PlainText.h"

TControl_Panel* Control_Panel = nullptr;

namespace {

using vcl::LabelFontPixels;
using vcl::NoticeFontPixels;

// A field's number, rounded to a double. Text that is not a number stops the
// command at this field, which gets the focus with its text selected so that
// the user sees which one it was.
double FieldValue(vcl::TEdit* field) {
    const QString text = field->Text();
    vcl::Extended value;
    if (!vcl::TryStrToFloat(text.toStdString(), value)) {
        field->SetFocus();
        field->SelectAll();
        throw vcl::EConvertError("'", vcl::EchoText(text).toStdString(), "' is not a valid number");
    }
    return vcl::StoreDouble(value);
}

} // namespace

TControl_Panel::TControl_Panel() : vcl::TForm("Control_Panel", QStringLiteral("Control panel")) {
    using vcl::TButton;
    using vcl::TEdit;
    using vcl::TStaticText;
    SetDesignBounds(78, 105, 315, 225);

    Start_Button = new TButton(this, "Start_Button", {{13, 7, 59, 26}, 0}, "Draw");
    Button1 = new TButton(this, "Button1", {{78, 7, 59, 26}, 6}, "Exit");
    StaticText5 =
        new TStaticText(this, "StaticText5", {{195, 7, 39, 20}, 10}, "Scale", LabelFontPixels);
    StaticText2 =
        new TStaticText(this, "StaticText2", {{189, 33, 10, 20}, 17}, "x", LabelFontPixels);
    EditX1 = new TEdit(this, "EditX1", {{208, 33, 40, 21}, 12}, "-60");
    EditX2 = new TEdit(this, "EditX2", {{260, 33, 40, 21}, 14}, "60");
    StaticText7 =
        new TStaticText(this, "StaticText7", {{189, 59, 11, 20}, 18}, "y", LabelFontPixels);
    EditY1 = new TEdit(this, "EditY1", {{208, 59, 40, 21}, 15}, "-60");
    EditY2 = new TEdit(this, "EditY2", {{260, 59, 40, 21}, 16}, "60");
    StaticText4 =
        new TStaticText(this, "StaticText4", {{52, 91, 54, 20}, 9}, "Triangle", LabelFontPixels);
    StaticText1 =
        new TStaticText(this, "StaticText1", {{20, 117, 20, 20}, 7}, "A=", LabelFontPixels);
    EditA1 = new TEdit(this, "EditA1", {{46, 117, 39, 21}, 1}, "-20");
    EditA2 = new TEdit(this, "EditA2", {{98, 117, 39, 21}, 2}, "-10");
    StaticText6 =
        new TStaticText(this, "StaticText6", {{20, 143, 20, 20}, 13}, "B=", LabelFontPixels);
    EditB1 = new TEdit(this, "EditB1", {{46, 143, 39, 21}, 3}, "10");
    EditB2 = new TEdit(this, "EditB2", {{98, 143, 39, 21}, 4}, "50");
    StaticText3 =
        new TStaticText(this, "StaticText3", {{20, 169, 20, 20}, 8}, "C=", LabelFontPixels);
    EditC1 = new TEdit(this, "EditC1", {{46, 169, 39, 21}, 11}, "30");
    EditC2 = new TEdit(this, "EditC2", {{98, 169, 39, 21}, 5}, "25");
    StaticText8 =
        new TStaticText(this, "StaticText8", {{182, 91, 65, 20}, 19}, "Transform", LabelFontPixels);
    EditT11 = new TEdit(this, "EditT11", {{156, 117, 40, 21}, 20}, "1");
    EditT12 = new TEdit(this, "EditT12", {{208, 117, 40, 21}, 21}, "0");
    EditT13 = new TEdit(this, "EditT13", {{260, 117, 40, 21}, 22}, "0");
    EditT21 = new TEdit(this, "EditT21", {{156, 143, 40, 21}, 23}, "0");
    EditT22 = new TEdit(this, "EditT22", {{208, 143, 40, 21}, 24}, "1");
    EditT23 = new TEdit(this, "EditT23", {{260, 143, 40, 21}, 25}, "0");
    EditT31 = new TEdit(this, "EditT31", {{156, 169, 40, 21}, 26}, "0");
    EditT32 = new TEdit(this, "EditT32", {{208, 169, 40, 21}, 27}, "0");
    EditT33 = new TEdit(this, "EditT33", {{260, 169, 40, 21}, 28}, "1");
    // How a vertex becomes a corner of the transformed triangle.
    StaticText9 =
        new TStaticText(this, "StaticText9", {{20, 40, 11, 15}, 29}, "Q", NoticeFontPixels);
    StaticText10 = new TStaticText(this, "StaticText10", {{33, 40, 74, 15}, 30},
                                   QString::fromUtf8("= (x, y, 1)·M"), NoticeFontPixels);
    ApplyTabOrder();
    nameControls();

    OnCreate = [this](vcl::TObject* sender) { SetDrawCaption(sender); };
    Button1->OnClick = [this](vcl::TObject* sender) { Exit(sender); };
    Start_Button->OnClick = [this](vcl::TObject* sender) { Triangle(sender); };
}

void TControl_Panel::nameControls() {
    // The row labels and headings each belong to several fields, so every
    // field says itself which value it holds, to the ear and on hover.
    const struct {
        vcl::TEdit* field;
        const char* name;
        const char* role;
    } fields[] = {
        {EditX1, "x from", "left end of the x range"},
        {EditX2, "x to", "right end of the x range"},
        {EditY1, "y from", "bottom end of the y range"},
        {EditY2, "y to", "top end of the y range"},
        {EditA1, "A x", "x of vertex A"},
        {EditA2, "A y", "y of vertex A"},
        {EditB1, "B x", "x of vertex B"},
        {EditB2, "B y", "y of vertex B"},
        {EditC1, "C x", "x of vertex C"},
        {EditC2, "C y", "y of vertex C"},
        {EditT11, "M11", "matrix row 1, column 1"},
        {EditT12, "M12", "matrix row 1, column 2"},
        {EditT13, "M13", "matrix row 1, column 3"},
        {EditT21, "M21", "matrix row 2, column 1"},
        {EditT22, "M22", "matrix row 2, column 2"},
        {EditT23, "M23", "matrix row 2, column 3"},
        {EditT31, "M31", "matrix row 3, column 1"},
        {EditT32, "M32", "matrix row 3, column 2"},
        {EditT33, "M33", "matrix row 3, column 3"},
    };
    for (const auto& f : fields) {
        f.field->setAccessibleName(QString::fromLatin1(f.name));
        f.field->setToolTip(QString::fromLatin1(f.name));
        f.field->setAccessibleDescription(QString::fromLatin1(f.role));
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

    Draw2D->A.X = FieldValue(EditA1);
    Draw2D->A.Y = FieldValue(EditA2);
    Draw2D->B.X = FieldValue(EditB1);
    Draw2D->B.Y = FieldValue(EditB2);
    Draw2D->C.X = FieldValue(EditC1);
    Draw2D->C.Y = FieldValue(EditC2);
    Draw2D->A.W = 1;
    Draw2D->B.W = 1;
    Draw2D->C.W = 1;

    Draw2D->XMin = FieldValue(EditX1);
    Draw2D->XMax = FieldValue(EditX2);
    Draw2D->YMin = FieldValue(EditY1);
    Draw2D->YMax = FieldValue(EditY2);

    TMatrix3 M;
    vcl::TEdit* const elements[3][3] = {
        {EditT11, EditT12, EditT13}, {EditT21, EditT22, EditT23}, {EditT31, EditT32, EditT33}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            M.M[i][j] = FieldValue(elements[i][j]);
    }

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
