#include "platform/Events.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <utility>

namespace vcl {

namespace {

EventReceiver* receiver = nullptr;

// Thrown by Halt to leave the running handler; Dispatch swallows it.
struct HaltRequest {};

// The control being read when an error left the handler, until Dispatch takes it.
QPointer<QWidget> fault;

} // namespace

void SetEventReceiver(EventReceiver* newReceiver) {
    receiver = newReceiver;
}

void Dispatch(const TNotifyEvent& handler, TObject* sender) {
    if (!handler)
        return;
    fault = nullptr;
    try {
        handler(sender);
    } catch (const HaltRequest&) {
        // The program is ending; the rest of the handler is skipped on purpose.
        return;
    } catch (const std::exception& error) {
        QWidget* owner = nullptr;
        if (auto* widget = qobject_cast<QWidget*>(sender); widget && widget->isVisible())
            owner = widget->window();
        QWidget* const atFault = std::exchange(fault, nullptr);
        if (receiver)
            receiver->HandlerFailed(error, owner, atFault);
        return;
    }
    if (receiver)
        receiver->HandlerSucceeded();
}

Reading::Reading(QWidget* control) : m_control(control), m_uncaught(std::uncaught_exceptions()) {}

Reading::~Reading() {
    // Going while an error it did not see start unwinds: the error arose
    // while the control was read. The innermost Reading is the one at fault.
    if (std::uncaught_exceptions() > m_uncaught && !fault)
        fault = m_control;
}

void Halt(int exitCode) {
    if (receiver)
        receiver->Halted(exitCode);
    throw HaltRequest{};
}

} // namespace vcl
