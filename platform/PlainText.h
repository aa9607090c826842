#pragma once

#include <QString>

namespace vcl {

// How many characters a message may spend on text it quotes.
constexpr int EchoLength = 40;

// The text with every character that would be laid out or would steer the
// layout instead of being seen written as a visible escape: control
// characters and NUL, line and paragraph separators, the invisible format
// characters (bidirectional marks, embeddings, overrides and isolates,
// zero-width characters), every default-ignorable character (variation
// selectors, tags, Hangul fillers, ...) and the Braille blank. NUL, tab, line
// feed and carriage return become \0, \t, \n and \r; the others \xHH,
// \uHHHH or \UHHHHHHHH. A lone surrogate becomes U+FFFD. Every other
// character stands as it is.
QString VisibleText(const QString& text);

// Typed text as a message quotes it: VisibleText, and when that is longer than
// EchoLength characters, its start and its end joined by "…", EchoLength
// characters at most. An escape is kept whole or left out.
QString EchoText(const QString& typed);

// What a box shows for a text: its characters and the format they are read in.
struct BoxText {
    QString Text;
    Qt::TextFormat Format;
};

// A text as a box shows it: VisibleText, read as plain text, so that nothing
// in it is ever taken for markup.
BoxText PlainBoxText(const QString& text);

} // namespace vcl
