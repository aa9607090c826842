// Runs the Draw command on fuzzed field texts: the input is split at newlines
// into the 19 fields, in the order the command reads them. Whatever the texts,
// the command either draws or ends with one of the known error boxes, and
// leaves the program as it found it. The box's text goes through the same
// formatting as the real box's: it must be plain text with every character
// visible, and quote no more of a field than fits.
//
// The panel and the plot window are made once and kept, as a user keeps them
// between two presses of Draw; a run sets only the fields whose text changed.
// Byte-level mutations nearly always leave some field that is not a number,
// which stops the command before it draws anything, so the mutator below
// also writes numbers into fields and ranges from a start and a width.

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "panel/ControlPanel.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/PlainText.h"
#include "platform/Session.h"
#include "plot/Accessibility.h"
#include "plot/Graph2d_2005.h"
#include "plot/SpeakingTime.h"
#include "plot/Summary.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr int FieldCount = 19;

QString lastBox;
int boxes = 0;

// In the order the command reads them, which is the order of the input's lines.
std::array<vcl::TEdit*, FieldCount> Fields() {
    return {Control_Panel->EditA1,  Control_Panel->EditA2,  Control_Panel->EditB1,
            Control_Panel->EditB2,  Control_Panel->EditC1,  Control_Panel->EditC2,
            Control_Panel->EditX1,  Control_Panel->EditX2,  Control_Panel->EditY1,
            Control_Panel->EditY2,  Control_Panel->EditT11, Control_Panel->EditT12,
            Control_Panel->EditT13, Control_Panel->EditT21, Control_Panel->EditT22,
            Control_Panel->EditT23, Control_Panel->EditT31, Control_Panel->EditT32,
            Control_Panel->EditT33};
}

// The input lines that hold the ranges: x from, x to, y from, y to.
constexpr int RangeLine = 6;

bool KnownMessage(const QString& text) {
    static const QString known[] = {
        QStringLiteral("Floating point division by zero."),
        QStringLiteral("Floating point overflow."),
        QStringLiteral("Invalid floating point operation."),
    };
    for (const QString& message : known)
        if (text == message)
            return true;
    // The field's name as a screen reader says it, then the quoted text, or
    // a number beyond the range.
    for (const vcl::TEdit* field : Fields()) {
        const QString name = field->accessibleName() + QStringLiteral(": ");
        if (text == name + QStringLiteral("Floating point overflow."))
            return true;
        if (text.startsWith(name + QLatin1Char('\'')))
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

// The input's lines, at least one for every field; lines past the fields
// are kept, though the command never reads them.
std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    if (lines.size() < FieldCount)
        lines.resize(FieldCount);
    return lines;
}

std::string Shortest(double value) {
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// A number as a user might type it: small whole numbers, a digit times a
// power of ten across the whole double range and beyond it, any double at
// all, or one of the values where the arithmetic changes its course.
std::string NumberText(std::minstd_rand& random) {
    // clang-format off
    static const char* const edges[] = {
        "0", "-0", "1", "-1", "0.1", "1e9", "1e16", "9007199254740993", "1e35", "1e39",
        "2147483647", "2147483648", "-2147483649", "1e308", "1.7976931348623157e308", "1e309",
        "2.2250738585072014e-308", "4.9e-324", "1e-400"};
    // clang-format on
    switch (random() % 4) {
    case 0:
        return std::to_string(static_cast<int>(random() % 2001) - 1000);
    case 1: {
        const char* sign = random() % 2 ? "-" : "";
        return sign + std::to_string(1 + random() % 9) + "e" +
               std::to_string(static_cast<int>(random() % 661) - 330);
    }
    case 2: {
        const std::uint64_t bits =
            (std::uint64_t{random()} << 33) ^ (std::uint64_t{random()} << 2) ^ random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? Shortest(value) : "1e400";
    }
    default:
        return edges[random() % std::size(edges)];
    }
}

// The number a field's text stands for, as near as a plain reading gets,
// or 0 if it is none.
double Reading(const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    double value = 0;
    if (start != std::string::npos)
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

// A field's number moved a little or a lot: the ranges and the tick steps
// change at every factor of ten, the rounding at every last bit.
std::string Nudged(const std::string& text, std::minstd_rand& random) {
    const double value = Reading(text);
    switch (random() % 5) {
    case 0:
        return Shortest(value * 10);
    case 1:
        return Shortest(value / 10);
    case 2:
        return Shortest(-value);
    case 3:
        return Shortest(value + (random() % 2 ? 1 : -1));
    default:
        return Shortest(std::nextafter(value, random() % 2 ? HUGE_VAL : -HUGE_VAL));
    }
}

} // namespace

// Qt 6.4 hands every fill of 96 rows or more, an axis or a long side of a
// triangle, to its global thread pool and waits for it: waking the pool's
// threads costs more than the fill, most of a Draw, and work on other
// threads only makes runs less alike. Without a pool Qt fills on the calling
// thread, as it does once the pool is gone at exit: the same spans, the same
// pixels. (Later Qt reads QT_NO_GUI_THREADPOOL for this.)
QThreadPool* QThreadPool::globalInstance() {
    return nullptr;
}

// AddressSanitizer keeps the stack of every allocation and release, each
// distinct one as long as the process lives. Deeper than two frames it
// unwinds by frame pointers, which Debian's libraries are built without:
// from the third frame on it reads stray stack words as return addresses,
// so nearly every run added stacks never seen before, 2.5 million of them
// (126 MB) after 400,000 runs, and the fuzzer grew by 13 to 20 MB a minute.
// The allocation and its caller are read exactly, and there are some 1,500
// of them. A report's own stack is unwound in full; an input it names shows
// whole allocation stacks run again with
// ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer ends with exit(), after which Qt's own
    // statics, which the application's destructor still needs, may be gone.
    vcl::AcceptOffscreenPlatform();
    static auto* const application = new vcl::TApplication(*argc, *argv);
    application->SetErrorBox([](QWidget*, const QString&, const vcl::BoxMessage& message) {
        lastBox = message.Text();
        ++boxes;
        CheckShown(message, vcl::PlainBoxText(message));
    });
    vcl::Application->CreateForm(Control_Panel);
    return 0;
}

// Of every four mutations, one is libFuzzer's own on the whole input, which
// also moves text across the line breaks; one is libFuzzer's own on a single
// field's text; one writes a number into a field or nudges the one there;
// and one sets a range from a start and a width, in order, so that the axes
// get drawn at every density and distance from zero.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    const unsigned kind = random() % 4;
    if (kind == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<std::string> lines = Lines(data, size);
    std::string& field = lines[random() % FieldCount];
    if (kind == 1) {
        const std::size_t capacity = maxSize > size ? maxSize - size + field.size() : field.size();
        std::string text = field;
        text.resize(std::max<std::size_t>(capacity, 1));
        text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), field.size(),
                                     text.size()));
        field = text;
    } else if (kind == 2) {
        field = random() % 2 ? NumberText(random) : Nudged(field, random);
    } else {
        const int from = RangeLine + 2 * static_cast<int>(random() % 2);
        const double start = Reading(NumberText(random));
        const double width =
            (1 + random() % 9) * std::pow(10.0, static_cast<int>(random() % 75) - 40);
        lines[from] = Shortest(start);
        lines[from + 1] = Shortest(start + width);
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i == 0 ? "" : "\n") + lines[i];
    if (joined.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, joined.data(), joined.size());
    return joined.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> texts =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\n');
    const std::array<vcl::TEdit*, FieldCount> fields = Fields();
    for (int i = 0; i < FieldCount; ++i) {
        // Read as UTF-8, so that typed text can hold any character, marks and
        // separators too. A field keeps what it holds when the text is the
        // same: setting it lays the text out again.
        const QString text = i < texts.size() ? QString::fromUtf8(texts[i]) : QString();
        if (fields[i]->Text() != text)
            fields[i]->SetText(text);
    }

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
    // However far the numbers, the summary stays short and free of
    // e-notation: the range and an error always stay, the rest as time allows.
    const std::string summary = Draw2D->Accessibility().Description().toStdString();
    const std::size_t rangeEnd = summary.find(". ");
    const bool more =
        rangeEnd != std::string::npos &&
        rangeEnd + 2 < std::min(summary.find("Stopped by the error "), summary.size());
    if (more && plot::SpeakingSeconds("notification " + summary) > plot::SummarySeconds)
        Fail("the summary takes longer than a listener can keep");
    // Its own numbers, that is: the error it ends with may quote typed text.
    const std::string own = summary.substr(0, summary.find("Stopped by the error "));
    if (own.find("e-") != std::string::npos || own.find("e+") != std::string::npos)
        Fail("the summary writes a number in e-notation");
    // What the command posted, delivered as the event loop would before the
    // next click. Every announced summary posts an update of its
    // notification that Qt does not merge: left queued, one would pile up
    // each run, and libFuzzer, seeing a run keep more than it freed, would
    // run it again and search the heap for a leak, every time.
    QCoreApplication::sendPostedEvents();
    return 0;
}
