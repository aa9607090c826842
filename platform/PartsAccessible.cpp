/*
 * Shows the parts of one widget to assistive technology as child interfaces and lets the keyboard
 * walk through them. A map from widget to PartsAccessible ties the pieces together: the parent and
 * child interfaces look their owner up there on each call and read its parts and current index.
 * SetParts rebuilds the children and leaves no part current. Key presses caught by the event
 * filter go through moveTo, which sets the current index and reports a focus event, while
 * focusOnPart turns a focus event for the widget into one for its current part.
 */
#include "platform/PartsAccessible.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>

#include "platform/AccessibleUpdates.h"
#include "platform/AccessibleWidget.h"
#include "platform/Announcer.h"
#include "platform/Controls.h"

namespace vcl {

namespace {

// The widgets that have parts, and theirs.
std::map<const QObject*, PartsAccessible*>& Owners() {
    // Built on first use. The constructor adds an entry and the destructor removes it, so an entry
    // exists just as long as its PartsAccessible.
    static std::map<const QObject*, PartsAccessible*> owners;
    return owners;
}

// Compares the pointer without following it, so asking about a null or unlisted widget simply
// gives null.
PartsAccessible* OwnerOf(const QObject* widget) {
    const auto found = Owners().find(widget);
    return found == Owners().end() ? nullptr : found->second;
}

} // namespace

// One part: a list item that is no widget of its own.
class PartsAccessible::Child : public QAccessibleInterface {
public:
    Child(QWidget* widget, int index) : m_widget(widget), m_index(index) {}

    // The owner lookup comes first: once the widget's entry is erased this is false, and the
    // methods that test it do not touch m_widget.
    bool isValid() const override {
        const PartsAccessible* owner = OwnerOf(m_widget);
        return owner && m_index < static_cast<int>(owner->m_parts.size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return isValid() ? m_widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return isValid() ? QAccessible::queryAccessibleInterface(m_widget) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const Part& part = OwnerOf(m_widget)->m_parts[static_cast<std::size_t>(m_index)];
        switch (t) {
        case QAccessible::Name:
            return part.Name;
        case QAccessible::Description:
            return part.Description;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const PartsAccessible* owner = OwnerOf(m_widget);
        if (!owner || !isValid())
            return {};
        QRect area = owner->m_parts[static_cast<std::size_t>(m_index)].Area;
        // Area is in picture pixels on an image, so it is converted to where the widget shows it
        // before being clipped to the widget's own rectangle.
        if (owner->m_image)
            area = owner->m_image->Shown(area);
        area &= m_widget->rect();
        // A part wholly outside the widget has no extents, and state() reports it as offscreen for
        // that reason.
        if (area.isEmpty())
            return {};
        return AccessibleExtents(*m_widget,
                                 QRect(m_widget->mapToGlobal(area.topLeft()), area.size()));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        // With no current part m_current is -1, which equals no child's index, so none is selected
        // or focused.
        const bool current = OwnerOf(m_widget)->m_current == m_index;
        state.selected = current;
        state.focused = current && m_widget->hasFocus();
        state.offscreen = rect().isEmpty();
        state.invisible = !m_widget->isVisible();
        return state;
    }

private:
    QWidget* m_widget;
    int m_index;
};

// The widget, with the parts as its children.
class PartsAccessible::Parent : public AccessibleWidget {
public:
    Parent(QWidget* widget, QAccessible::Role role) : AccessibleWidget(widget, role) {}

    // Counts m_parts, whereas child() reads m_registered. While SetParts is still registering
    // children the count can be ahead, and child() then gives null for the rest.
    int childCount() const override {
        const PartsAccessible* owner = OwnerOf(object());
        return owner ? static_cast<int>(owner->m_parts.size()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        const PartsAccessible* owner = OwnerOf(object());
        return owner ? owner->child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const PartsAccessible* owner = OwnerOf(object());
        if (!owner || !child)
            return -1;
        const auto& children = owner->m_registered;
        // Matches by address, so an interface that is not one of the registered children gives -1.
        const auto found = std::find(children.begin(), children.end(), child);
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }
    // The parts give their extents as the widget does.
    QAccessibleInterface* childAt(int x, int y) const override {
        // Runs from the last part to the first, so where two overlap the later one is found: with
        // parts 2 and 5 under the point, 5 is returned.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* part = child(i);
            if (part && part->rect().contains(x, y))
                return part;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const PartsAccessible* owner = OwnerOf(object());
        if (!owner || !widget()->hasFocus())
            return nullptr;
        // With no current part the index is -1, for which child() returns null.
        return owner->child(owner->m_current);
    }
};

// Arrow keys, Home and End on the focused widget step through the parts;
// Enter and Space say the current one exactly.
class PartsAccessible::Keys : public QObject {
public:
    explicit Keys(PartsAccessible* owner) : m_owner(owner) {}

protected:
    // Returning true consumes the key, so the widget itself does not see the handled ones; other
    // keys, and all keys while there are no parts, take the normal route.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || m_owner->m_parts.empty())
            return QObject::eventFilter(watched, event);
        const int last = static_cast<int>(m_owner->m_parts.size()) - 1;
        const int current = m_owner->m_current;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            if (current == 0)
                m_owner->m_announcer->Announce(QStringLiteral("Start of the list."));
            else
                m_owner->moveTo(std::max(0, current - 1));
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            if (current == last)
                m_owner->m_announcer->Announce(QStringLiteral("End of the list."));
            else
                m_owner->moveTo(current + 1);
            return true;
        case Qt::Key_Home:
            m_owner->moveTo(0);
            return true;
        case Qt::Key_End:
            m_owner->moveTo(last);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // With no current part the key is still consumed, but nothing is said.
            if (current >= 0)
                m_owner->m_announcer->Announce(
                    m_owner->m_parts[static_cast<std::size_t>(current)].Exact);
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    PartsAccessible* m_owner;
};

PartsAccessible::PartsAccessible(QWidget* widget)
    : m_widget(widget), m_image(dynamic_cast<TImage*>(widget)),
      m_announcer(std::make_unique<Announcer>(widget->window())), m_keys(new Keys(this)) {
    Owners()[widget] = this;
    // Tried before the factories installed earlier: installed once, it
    // serves every widget that has parts.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        FilterAccessibleUpdates(&focusOnPart);
        return true;
    }();
    (void)installed;
    widget->installEventFilter(m_keys);
}

PartsAccessible::~PartsAccessible() {
    // Must come before the erase: the children find their owner through the map and have to answer
    // while they are reported gone. It also clears the outline on an image, so the widget must
    // still exist here.
    SetParts({});
    Owners().erase(m_widget);
    delete m_keys;
}

QAccessibleInterface* PartsAccessible::factory(const QString&, QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object); widget && OwnerOf(widget))
        return new Parent(widget, QAccessible::Graphic);
    // Null lets Qt go on to the other installed factories, so widgets without parts are
    // unaffected.
    return nullptr;
}

bool PartsAccessible::focusOnPart(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus)
        return false;
    // A focus event for a part carries no object, since Child::object() is null. No owner is found
    // for it, so the events moveTo sends are not redirected again.
    PartsAccessible* const owner = OwnerOf(event->object());
    if (!owner || owner->m_parts.empty() || !owner->m_widget->hasFocus())
        return false;
    // Makes the first part current if none is (-1 becomes 0) and keeps an existing one (3 stays
    // 3). Index 0 exists because the empty list was ruled out above.
    owner->setCurrent(std::max(0, owner->m_current));
    QAccessibleEvent focus(owner->child(owner->m_current), QAccessible::Focus);
    TellScreenReader(&focus);
    return true;
}

QString PartsAccessible::Said() const {
    return m_announcer->Text();
}

QAccessibleInterface* PartsAccessible::child(int index) const {
    if (index < 0 || index >= static_cast<int>(m_registered.size()))
        return nullptr;
    return m_registered[static_cast<std::size_t>(index)];
}

void PartsAccessible::SetParts(std::vector<Part> parts) {
    // Compared with m_given because the names in m_parts have numbers appended and would never
    // match. An equal list keeps the current part and the children; an empty one always goes on,
    // which the destructor relies on.
    if (parts == m_given && !parts.empty())
        return;
    m_given = parts;
    // The old children are told gone while they still answer, then new ones
    // are made: a screen reader keeps no stale name of a part.
    for (int i = static_cast<int>(m_parts.size()) - 1; i >= 0; --i) {
        if (QAccessibleInterface* old = child(i)) {
            QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
        }
    }
    // Deleting by id destroys the Child objects, so the pointers in m_registered dangle until it
    // is cleared just below.
    for (const QAccessible::Id id : m_children)
        QAccessible::deleteAccessibleInterface(id);
    m_children.clear();
    m_registered.clear();
    m_parts = std::move(parts);
    // The old index may lie past the end of the new list, for example 4 when only two parts
    // remain, so it is reset before any new child is announced.
    setCurrent(-1);
    const int count = static_cast<int>(m_parts.size());
    for (int i = 0; i < count; ++i) {
        Part& part = m_parts[static_cast<std::size_t>(i)];
        // The numbers are filled into the suffix alone, so a percent sign in the part's own name
        // is left as it is.
        part.Name += QStringLiteral(", %1 of %2").arg(i + 1).arg(count);
        auto* const made = new Child(m_widget, i);
        m_registered.push_back(made);
        // Accessibility owns the child from here on. Both vectors grow together, so the same index
        // gives a part's pointer and its id.
        m_children.push_back(QAccessible::registerAccessibleInterface(made));
    }
    // A separate pass, so that a listener reacting to the first new child already finds all its
    // siblings registered.
    for (int i = 0; i < count; ++i) {
        QAccessibleEvent made(child(i), QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&made);
    }
}

// Takes -1 for none or a valid index into m_parts; on an image the index is used unchecked to
// fetch the outline's area.
void PartsAccessible::setCurrent(int index) {
    m_current = index;
    if (m_image) {
        m_image->SetOutline(index < 0
                                ? std::nullopt
                                : std::optional(m_parts[static_cast<std::size_t>(index)].Area));
    }
}

void PartsAccessible::moveTo(int index) {
    // Set before the event is sent, so that the part already reports itself focused when the
    // listener asks for its state. Without widget focus only the index and outline change.
    setCurrent(index);
    if (!m_widget->hasFocus())
        return;
    if (QAccessibleInterface* part = child(index)) {
        QAccessibleEvent focus(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace vcl
