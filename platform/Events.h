// The platform's event dispatch: the one place where an error that ends a handler is caught.
#pragma once

#include <exception>
#include <functional>

class QObject;
class QWidget;

namespace vcl {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;

// What hears how each handler run through Dispatch ended, and ends the
// program for Halt: the application object, which makes itself the one
// receiver while it lives.
class EventReceiver {
public:
    // The handler ended normally.
    virtual void HandlerSucceeded() = 0;
    // The handler ended with this error; owner is the sender's window when
    // the sender is a visible widget, and null otherwise; fault is the
    // control the handler was reading when the error arose (Reading), if any.
    virtual void HandlerFailed(const std::exception& error, QWidget* owner, QWidget* fault) = 0;
    // Halt was called with this exit code.
    virtual void Halted(int exitCode) = 0;

protected:
    ~EventReceiver() = default;
};

// The receiver from now on; null for none, when handlers still run but no
// one hears how they ended.
void SetEventReceiver(EventReceiver* receiver);

// Runs an event handler, then tells the receiver how it ended. An error that
// ends it goes to the receiver, which shows it in the default error box
// over the sender's window, and the event loop goes on; nothing escapes into
// Qt.
void Dispatch(const TNotifyEvent& handler, TObject* sender);

// While one lives, the running handler is reading the value of this
// control: an error that ends the handler before the Reading goes is that
// control's fault, which Dispatch tells the receiver. (The error is caught
// only by Dispatch: the Reading sees it pass as it goes.)
class Reading {
public:
    explicit Reading(QWidget* control);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    QWidget* m_control;
    int m_uncaught;
};

// Ends the program with this exit code through the normal shutdown. Called
// from an event handler, it leaves the handler at once.
[[noreturn]] void Halt(int exitCode);

} // namespace vcl
