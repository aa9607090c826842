// What a screen reader reads of an edit field: its whole text, its selection and caret.
#pragma once

#include <QAccessibleWidget>

#include "platform/AccessibleWidget.h"

#include <functional>

class QLineEdit;

namespace vcl {

// The accessible interface of an edit field (TEdit): its text as it
// stands, with one run of attributes over all of it, its selection and
// caret, and edits by a screen reader, which go through the field as typing
// does. (Qt's own for a line edit answers a text's attributes with an empty
// run, from which Orca 43 takes one character less than the text holds.)
// Where it and its characters sit is told as AccessibleWidget tells it.
class EditAccessible : public AccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* edit() const;
};

// Runs a field's own handling of the focus coming or going (QLineEdit
// selects all its text on Tab, and deselects it when the focus leaves)
// without telling a screen reader of the selection and caret it changes.
// The focus event that follows carries them: the field's state as the
// screen reader reads it with the focus, after the field's name, instead
// of a change said before it (Orca 43 speaks those at once, "-20
// selected" before the field's name and "Text unselected." for the field
// left).
void ChangeFocus(QLineEdit* edit, const std::function<void()>& handling);

} // namespace vcl
