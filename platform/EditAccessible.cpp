#include "platform/EditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "platform/AccessibleUpdates.h"
#include "platform/AccessibleWidget.h"

namespace vcl {

EditAccessible::EditAccessible(QLineEdit* edit)
    : AccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* EditAccessible::edit() const {
    return static_cast<QLineEdit*>(widget());
}

QString EditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

void EditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    replaceText(0, characterCount(), text);
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

void* EditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int EditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void EditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int EditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void EditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString EditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

int EditAccessible::characterCount() const {
    return static_cast<int>(edit()->text().size());
}

QRect EditAccessible::characterRect(int offset) const {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty())
        return {};
    // The caret's place is the one the field shows, scrolled as it is; a
    // character lies as far from it as the text between them is wide.
    QLineEdit* const e = edit();
    const QFontMetrics metrics(e->font());
    const QRect caret = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QString all = e->text();
    const int x = caret.x() + metrics.horizontalAdvance(all.left(offset)) -
                  metrics.horizontalAdvance(all.left(e->cursorPosition()));
    const QRect box(x, caret.y(), metrics.horizontalAdvance(character), metrics.height());
    return AccessibleExtents(*e, QRect(e->mapToGlobal(box.topLeft()), box.size()));
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(LogicalFromAccessible(*edit(), point)));
}

void EditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString EditAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // The text has no attributes of its own, all of it alike.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Edits go through the field's own editing, as typing would, so that its
// limits hold, the user can undo them and the screen reader hears the change.
void EditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void EditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* const e = edit();
    if (e->isReadOnly() || startOffset < 0 || startOffset > endOffset ||
        endOffset > characterCount() || (startOffset == endOffset && text.isEmpty()))
        return;
    e->setSelection(startOffset, endOffset - startOffset);
    if (text.isEmpty())
        e->del();
    else
        e->insert(text);
}

namespace {

// The field whose focus is coming or going, while it handles that.
QLineEdit* changingFocus = nullptr;

bool KeptForTheFocus(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    return changingFocus && event->object() == changingFocus &&
           (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved);
}

} // namespace

void ChangeFocus(QLineEdit* edit, const std::function<void()>& handling) {
    FilterAccessibleUpdates(&KeptForTheFocus);
    const QScopedValueRollback<QLineEdit*> changing(changingFocus, edit);
    handling();
}

} // namespace vcl
