#pragma once

#include <functional>

class QObject;

namespace vcl {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;

// Runs an event handler, then tells every form how it ended (HandlerEnded).
// An error that ends it is shown in the default error box, over the sender's
// window when the sender is a visible widget, and the event loop goes on;
// nothing escapes into Qt.
void Dispatch(const TNotifyEvent& handler, TObject* sender);

// Ends the program with this exit code through the normal shutdown. Called
// from an event handler, it leaves the handler at once.
[[noreturn]] void Halt(int exitCode);

} // namespace vcl
