// What a screen reader is told of changes: every event passes our filters before Qt sends it.
#pragma once

class QAccessibleEvent;

namespace vcl {

// A filter sees each event before the screen reader does and returns true
// when it has dealt with it: dropped it, or told the screen reader
// something else instead (with TellScreenReader).
using AccessibleFilter = bool (*)(QAccessibleEvent* event);

// Adds a filter; each is added once, and the first added is asked first.
// Events reach the filters only while a screen reader listens.
void FilterAccessibleUpdates(AccessibleFilter filter);

// Tells the screen reader of an event, past every filter.
void TellScreenReader(QAccessibleEvent* event);

} // namespace vcl
