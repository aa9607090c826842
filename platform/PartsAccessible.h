// The parts of a picture as accessible children that a screen reader steps through.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vcl {

class Announcer;
class TImage;

// The parts of a picture as accessible children of the widget that shows
// it, for a screen reader to step through: each a list item named with its
// place among them ("x axis, 1 of 10") and described with what else there
// is to it. With the widget focused, the arrow keys, Home and End move a
// current part, which the screen reader hears as the focus; a step past
// either end is said ("Start of the list.", "End of the list."), and Enter
// or Space says the current part's exact values. A screen reader coming to
// the widget lands on the current part, the first if none is: it hears the
// part, not the widget's own description again. An image (TImage) outlines
// the current part while it has the focus, so that whoever looks on sees
// which part is being read; nothing else on the screen changes. The widget
// keeps its own accessible name, description and role.
class PartsAccessible {
public:
    struct Part {
        QString Name;
        QString Description;
        // Said on request: the part's stored values, exactly.
        QString Exact;
        // Where the part is drawn: in the picture's own pixels on an image
        // (TImage), which may show them smaller; in the widget's otherwise.
        QRect Area;
        bool operator==(const Part&) const = default;
    };

    // Gives widget its parts; lives as long as the widget.
    explicit PartsAccessible(QWidget* widget);
    ~PartsAccessible();
    PartsAccessible(const PartsAccessible&) = delete;
    PartsAccessible& operator=(const PartsAccessible&) = delete;

    // Replaces the parts, unless they are the same; none is current until a
    // key moves to one, the first for Down or Right, or a screen reader
    // comes to the widget. Screen readers hear the old children go and the
    // new ones come.
    void SetParts(std::vector<Part> parts);
    const std::vector<Part>& Parts() const { return m_parts; }
    int Current() const { return m_current; }
    // What was last said on request or at an end of the list.
    QString Said() const;

private:
    class Child;
    class Parent;
    class Keys;
    friend class Child;
    friend class Parent;
    friend class Keys;

    static QAccessibleInterface* factory(const QString& className, QObject* object);
    // A screen reader told that a widget with parts has the focus is told
    // of its current part instead.
    static bool focusOnPart(QAccessibleEvent* event);
    // Moves the current part and tells the screen reader, if the widget has the focus.
    void moveTo(int index);
    void setCurrent(int index);
    QAccessibleInterface* child(int index) const;

    QWidget* m_widget;
    // The widget, when it is an image, which may show its picture smaller
    // and outlines the current part.
    TImage* m_image;
    std::unique_ptr<Announcer> m_announcer;
    std::vector<Part> m_given; // as last set, before they were numbered
    std::vector<Part> m_parts;
    // The children, which accessibility owns until they are deleted by their ids.
    std::vector<QAccessibleInterface*> m_registered;
    std::vector<QAccessible::Id> m_children;
    int m_current = -1;
    Keys* m_keys;
};

} // namespace vcl
