// What a screen reader reads of an edit field: its whole text, its selection, and its edits.

#include <gtest/gtest.h>

#include <QAccessible>

#include "platform/Controls.h"
#include "tests/platform/Form.h"

namespace {

class EditField : public testing::Test {
protected:
    EditField() : edit(new vcl::TEdit(&form, "Edit", {{0, 0, 40, 21}}, QString())) {}

    QAccessibleTextInterface* text() {
        return QAccessible::queryAccessibleInterface(edit)->textInterface();
    }
    QAccessibleEditableTextInterface* editable() {
        return QAccessible::queryAccessibleInterface(edit)->editableTextInterface();
    }

    Form form;
    vcl::TEdit* edit;
};

TEST_F(EditField, ItsTextIsOneRunOfAttributesWhateverItHolds) {
    ASSERT_NE(text(), nullptr);
    for (const char* held : {"-20", "1", "1e400", "0.5x", ""}) {
        edit->SetText(QString::fromLatin1(held));
        const int length = static_cast<int>(qstrlen(held));
        EXPECT_EQ(text()->characterCount(), length) << held;
        EXPECT_EQ(text()->text(0, length), QString::fromLatin1(held)) << held;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Value),
                  QString::fromLatin1(held))
            << held;
        // A screen reader takes the end of the run it is given for the end
        // of the text: every offset's run is all of it.
        for (int offset = 0; offset < std::max(length, 1); ++offset) {
            int start = -1;
            int end = -1;
            EXPECT_EQ(text()->attributes(offset, &start, &end), QString()) << held;
            EXPECT_EQ(start, 0) << held << " at " << offset;
            EXPECT_EQ(end, length) << held << " at " << offset;
        }
    }
}

TEST_F(EditField, TheSelectionAndTheCaretAreTheFieldsOwn) {
    edit->SetText(QStringLiteral("-20"));
    edit->SelectAll();
    int start = -1;
    int end = -1;
    ASSERT_EQ(text()->selectionCount(), 1);
    text()->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(text()->cursorPosition(), 3);

    text()->setSelection(0, 1, 2);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("2"));
    text()->removeSelection(0);
    EXPECT_EQ(text()->selectionCount(), 0);
    text()->selection(0, &start, &end);
    EXPECT_EQ(start, end);
    text()->setCursorPosition(1);
    EXPECT_EQ(edit->cursorPosition(), 1);

    const QAccessible::State state = QAccessible::queryAccessibleInterface(edit)->state();
    EXPECT_TRUE(state.editable);
    EXPECT_TRUE(state.selectableText);
    EXPECT_FALSE(state.readOnly);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->role(), QAccessible::EditableText);
}

TEST_F(EditField, EditsGoThroughTheFieldAsTypingDoes) {
    ASSERT_NE(editable(), nullptr);
    edit->SetText(QStringLiteral("12"));
    editable()->insertText(1, QStringLiteral("abc"));
    EXPECT_EQ(edit->Text(), QStringLiteral("1abc2"));
    editable()->deleteText(1, 4);
    EXPECT_EQ(edit->Text(), QStringLiteral("12"));
    editable()->deleteText(1, 1); // nothing to delete
    EXPECT_EQ(edit->Text(), QStringLiteral("12"));
    editable()->replaceText(0, 2, QStringLiteral("-0.5"));
    EXPECT_EQ(edit->Text(), QStringLiteral("-0.5"));
    editable()->replaceText(3, 9, QStringLiteral("x")); // beyond the text
    EXPECT_EQ(edit->Text(), QStringLiteral("-0.5"));
    QAccessible::queryAccessibleInterface(edit)->setText(QAccessible::Value, QStringLiteral("7"));
    EXPECT_EQ(edit->Text(), QStringLiteral("7"));
    // The user can undo what a screen reader typed, as their own typing.
    edit->undo();
    EXPECT_EQ(edit->Text(), QStringLiteral("-0.5"));

    // The field's own limits hold.
    edit->setMaxLength(3);
    editable()->insertText(0, QStringLiteral("123456"));
    EXPECT_LE(edit->Text().size(), 3);
    edit->setReadOnly(true);
    const QString before = edit->Text();
    editable()->replaceText(0, 1, QStringLiteral("9"));
    EXPECT_EQ(edit->Text(), before);
}

} // namespace
