// Typed text as a message quotes it: every invisible character made visible, shown as plain text.
#pragma once

#include <QString>

#include <optional>

namespace vcl {

// How many characters a message may spend on text it quotes.
constexpr int EchoLength = 40;

// The text with every character that would be laid out or would steer the
// layout instead of being seen written as a visible escape: control
// characters and NUL, line and paragraph separators, the invisible format
// characters (bidirectional marks, embeddings, overrides and isolates,
// zero-width characters), every default-ignorable character (variation
// selectors, tags, Hangul fillers, ...) and the Braille blank, and every
// combining mark that does not sit on a letter (or on a mark that does): at
// the start it would combine with a quote before the text, and on a digit,
// a sign, a space or an escape fonts draw it as nothing or where it cannot
// be told apart. NUL, tab, line feed and carriage return become \0, \t, \n
// and \r; the others \xHH, \uHHHH or \UHHHHHHHH. A lone surrogate becomes
// U+FFFD. Every other character stands as it is.
QString VisibleText(const QString& text);

// Typed text as a message quotes it: VisibleText, and when that is longer than
// EchoLength characters, its start and its end joined by "…", EchoLength
// characters at most. An escape is kept whole or left out.
QString EchoText(const QString& typed);

// A box's message: a sentence that may quote typed text between Before and
// After, and may name first the control at fault (Subject), as a screen
// reader calls it.
struct BoxMessage {
    QString Before;
    std::optional<QString> Quoted;
    QString After;
    QString Subject;

    // The message as written, without the marks that lay it out: the subject
    // first with a colon ("M2,1: '12abc' is not a valid number.").
    QString Text() const { return SubjectShown() + Before + Quoted.value_or(QString()) + After; }
    // The same as a voice reads it right: a comma after the subject, which
    // speech-dispatcher would read as "colon".
    QString Spoken() const { return SubjectSpoken() + Before + Quoted.value_or(QString()) + After; }

    QString SubjectShown() const {
        return Subject.isEmpty() ? Subject : Subject + QStringLiteral(": ");
    }
    QString SubjectSpoken() const {
        return Subject.isEmpty() ? Subject : Subject + QStringLiteral(", ");
    }
};

// What a box shows for a message: its characters and the format they are read in.
struct BoxText {
    QString Text;
    Qt::TextFormat Format;
};

// Left-to-right mark; first strong isolate and pop directional isolate.
constexpr char16_t LeftToRightMark = 0x200E;
constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

// A message as a box shows it, read as plain text so that nothing in it is
// ever taken for markup: each part as VisibleText, after a left-to-right mark
// that makes the sentence run left to right whatever letters it quotes, and
// the quoted text between a first strong isolate and its pop, so that it
// keeps the direction of its own letters without reordering the sentence.
// The marks come after the escaping: typed marks, escaped, cannot pair with them.
BoxText PlainBoxText(const BoxMessage& message);
// The same for a screen reader to speak: the subject followed by a comma
// (BoxMessage::Spoken).
BoxText SpokenBoxText(const BoxMessage& message);

} // namespace vcl
