#include "platform/AccessibleUpdates.h"

#include <QAccessible>

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

std::vector<AccessibleFilter>& Filters() {
    static std::vector<AccessibleFilter> filters;
    return filters;
}

// The handler that was installed before ours, if any.
QAccessible::UpdateHandler previous = nullptr;

void Send(QAccessibleEvent* event) {
    if (previous) {
        previous(event);
        return;
    }
    // Qt hands an event to its own bridge only while no handler is
    // installed: whichever is installed steps aside for this one event.
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

void Filtered(QAccessibleEvent* event) {
    for (const AccessibleFilter filter : Filters()) {
        if (filter(event))
            return;
    }
    Send(event);
}

} // namespace

void FilterAccessibleUpdates(AccessibleFilter filter) {
    std::vector<AccessibleFilter>& filters = Filters();
    if (filters.empty())
        previous = QAccessible::installUpdateHandler(&Filtered);
    if (std::find(filters.begin(), filters.end(), filter) == filters.end())
        filters.push_back(filter);
}

void TellScreenReader(QAccessibleEvent* event) {
    if (Filters().empty()) {
        QAccessible::updateAccessibility(event);
        return;
    }
    // What updateAccessibility checks before it calls a handler.
    if (QAccessible::isActive() && event->accessibleInterface())
        Send(event);
}

} // namespace vcl
