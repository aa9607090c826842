// Runs the Draw command on fuzzed field texts: the input is split at newlines
// into the 19 fields, in the order the command reads them. Whatever the texts,
// the command either draws or ends with one of the known error boxes, and
// leaves the program as it found it. The box's text goes through the same
// formatting as the real box's: it must be plain text with every character
// visible, and quote no more of a field than fits.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "ControlPanel.h"
#include "Controls.h"
#include "Graph2d_2005.h"
#include "PlainText.h"
#include "Summary.h"

namespace {

QString lastBox;
int boxes = 0;

bool KnownMessage(const QString& text) {
    static const QString known[] = {
        QStringLiteral("Floating point division by zero."),
        QStringLiteral("Floating point overflow."),
        QStringLiteral("Invalid floating point operation."),
    };
    for (const QString& message : known)
        if (text == message)
            return true;
    // The field's name as a screen reader says it, then the quoted text.
    for (const vcl::TEdit* field : Control_Panel->findChildren<vcl::TEdit*>()) {
        if (text.startsWith(field->accessibleName() + QStringLiteral(": '")))
            return text.endsWith(QStringLiteral("' is not a valid number."));
    }
    return false;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s (box: %s)\n", what, qPrintable(lastBox));
    std::abort();
}

// Characters a text layout acts on instead of showing, or draws as nothing:
// controls, line and paragraph breaks, zero-width and bidirectional marks,
// the byte order mark, variation selectors, tags, fillers and blanks.
bool LaidOut(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C ||
           c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           (c >= 0x180B && c <= 0x180F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x2800 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool IsMark(uint c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

void CheckShown(const vcl::BoxMessage& message, const vcl::BoxText& shown) {
    if (shown.Format != Qt::PlainText)
        Fail("the box would read its text as markup");
    // The box's own marks, in their places, are the only characters laid out.
    QList<uint> marks{vcl::LeftToRightMark};
    if (message.Quoted)
        marks << vcl::FirstStrongIsolate << vcl::PopDirectionalIsolate;
    QList<uint> found;
    uint before = 0;
    for (const uint c : shown.Text.toUcs4()) {
        if (c == vcl::LeftToRightMark || c == vcl::FirstStrongIsolate ||
            c == vcl::PopDirectionalIsolate)
            found << c;
        else if (LaidOut(c))
            Fail("the box would lay out a character instead of showing it");
        else if (IsMark(c) && !(QChar::isLetter(before) || IsMark(before)))
            Fail("a combining mark would sit on a quote or vanish");
        before = c;
    }
    if (found != marks || !shown.Text.startsWith(QChar(vcl::LeftToRightMark)))
        Fail("the box does not set the sentence left to right with the quote apart");
    if (message.Quoted && message.Quoted->toUcs4().size() > vcl::EchoLength)
        Fail("the box quotes more of the field than fits");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer ends with exit(), after which Qt's own
    // statics, which the application's destructor still needs, may be gone.
    static auto* const application = new vcl::TApplication(*argc, *argv);
    application->SetErrorBox([](QWidget*, const QString&, const vcl::BoxMessage& message) {
        lastBox = message.Text();
        ++boxes;
        CheckShown(message, vcl::PlainBoxText(message));
    });
    vcl::Application->CreateForm(Control_Panel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vcl::TEdit* const fields[19] = {
        Control_Panel->EditA1,  Control_Panel->EditA2,  Control_Panel->EditB1,
        Control_Panel->EditB2,  Control_Panel->EditC1,  Control_Panel->EditC2,
        Control_Panel->EditX1,  Control_Panel->EditX2,  Control_Panel->EditY1,
        Control_Panel->EditY2,  Control_Panel->EditT11, Control_Panel->EditT12,
        Control_Panel->EditT13, Control_Panel->EditT21, Control_Panel->EditT22,
        Control_Panel->EditT23, Control_Panel->EditT31, Control_Panel->EditT32,
        Control_Panel->EditT33};
    const QList<QByteArray> texts =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\n');
    // Read as UTF-8, so that typed text can hold any character, marks and separators too.
    for (int i = 0; i < 19; ++i)
        fields[i]->SetText(i < texts.size() ? QString::fromUtf8(texts[i]) : QString());

    const int before = boxes;
    vcl::Dispatch([](vcl::TObject* sender) { Control_Panel->Triangle(sender); },
                  Control_Panel->Start_Button);
    if (boxes > before + 1)
        Fail("more than one error box for one command");
    if (boxes == before + 1 && !KnownMessage(lastBox))
        Fail("an unexpected error message");
    if (vcl::Application->Terminated())
        Fail("the Draw command ended the program");
    if (Draw2D->Image1->Bitmap().Image().size() != QSize(500, 500))
        Fail("the surface changed its size");
    // However far the numbers, the summary stays short and free of e-notation.
    const std::string summary = Draw2D->PictureDescription().toStdString();
    if (words::CountWords(summary) > words::SummaryWordLimit)
        Fail("the summary takes more words than a listener can keep");
    // Its own numbers, that is: the error it ends with may quote typed text.
    const std::string own = summary.substr(0, summary.find("Stopped by the error "));
    if (own.find("e-") != std::string::npos || own.find("e+") != std::string::npos)
        Fail("the summary writes a number in e-notation");
    return 0;
}
