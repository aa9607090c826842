#include "platform/AccessibleRoles.h"

#include <QVariant>

#include "platform/AccessibleControls.h"
#include "platform/AccessibleWidget.h"
#include "platform/Controls.h"
#include "platform/EditAccessible.h"
#include "platform/ErrorBox.h"
#include "platform/Forms.h"

namespace vcl {

namespace {

// The error box's stop icon: a picture named "Error".
class StopIcon : public AccessibleWidget {
public:
    explicit StopIcon(QWidget* icon) : AccessibleWidget(icon, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Error") : AccessibleWidget::text(t);
    }
};

// Forms are announced as windows, named by their captions, a panel as a
// panel and an image as a picture: plain widgets would be announced as
// fillers, and a framed one as a frame, which screen readers take for a window.
// An edit field reads its text whole; Qt's other controls get interfaces that
// stand in for Qt's, with our extents.
QAccessibleInterface* AccessibleControl(const QString& className, QObject* object) {
    if (auto* icon = qobject_cast<QWidget*>(object);
        icon && icon->property(StopIconProperty).toBool())
        return new StopIcon(icon);
    if (auto* edit = dynamic_cast<TEdit*>(object))
        return new EditAccessible(edit);
    if (auto* form = dynamic_cast<TForm*>(object))
        return new AccessibleWidget(form, QAccessible::Window);
    if (auto* panel = dynamic_cast<TPanel*>(object))
        return new AccessibleWidget(panel, QAccessible::Pane);
    if (auto* image = dynamic_cast<TImage*>(object))
        return new AccessibleWidget(image, QAccessible::Graphic);
    return NewControlAccessible(className, object);
}

} // namespace

void InstallAccessibleRoles() {
    QAccessible::installFactory(AccessibleControl);
}

void RemoveAccessibleRoles() {
    QAccessible::removeFactory(AccessibleControl);
}

} // namespace vcl
