// The event dispatch: an error that ends a handler shows the box, and nothing escapes.

#include <gtest/gtest.h>

#include <string>

#include "numeric/Errors.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "tests/platform/Form.h"
#include "tests/support/ErrorBoxSpy.h"

namespace {

TEST(Dispatch, AnErrorEndsTheHandlerAndShowsTheBox) {
    ErrorBoxSpy spy;
    bool after = false;
    vcl::Dispatch(
        [&](vcl::TObject*) {
            throw vcl::EZeroDivide();
            after = true;
        },
        nullptr);
    EXPECT_FALSE(after);
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(spy.Boxes[0].Caption, vcl::Application->Title());
    EXPECT_FALSE(spy.Boxes[0].Caption.isEmpty());
}

TEST(Dispatch, ConversionErrorsUseTheSameBox) {
    ErrorBoxSpy spy;
    vcl::Dispatch([](vcl::TObject*) { throw vcl::EConvertError("'x' is not a valid number"); },
                  nullptr);
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("'x' is not a valid number."));
}

TEST(Dispatch, AMessageHoldingANulIsShownWhole) {
    ErrorBoxSpy spy;
    const char raw[] = "'a\0b' is not a valid number";
    const std::string typed(raw, sizeof raw - 1);
    vcl::Dispatch([&](vcl::TObject*) { throw vcl::EConvertError(typed); }, nullptr);
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(spy.Boxes[0].Text.size(), static_cast<qsizetype>(typed.size() + 1));
    EXPECT_TRUE(spy.Boxes[0].Text.endsWith(QStringLiteral("' is not a valid number.")));
}

TEST(Dispatch, AnErrorWhileAFieldIsReadIsThatFieldsFault) {
    Form* form = nullptr;
    vcl::Application->CreateForm(form);
    auto* button = new vcl::TButton(form, "Button", {{0, 0, 40, 20}}, QStringLiteral("Go"));
    auto* first = new vcl::TEdit(form, "First", {{0, 30, 40, 20}}, QStringLiteral("1e400"));
    auto* second = new vcl::TEdit(form, "Second", {{0, 60, 40, 20}}, QStringLiteral("2"));
    first->setAccessibleName(QStringLiteral("M1,2"));
    second->setAccessibleName(QStringLiteral("x to"));
    for (QWidget* control : std::initializer_list<QWidget*>{button, first, second})
        control->show();
    button->setFocus();

    ErrorBoxSpy spy;
    // The field being read when the error arose: named first, and given the
    // focus with its text selected.
    vcl::Dispatch(
        [&](vcl::TObject*) {
            const vcl::Reading reading(first);
            throw vcl::EOverflow();
        },
        button);
    // Of fields read one inside the other, the innermost; once a reading
    // has ended, an error is no field's fault.
    vcl::Dispatch(
        [&](vcl::TObject*) {
            const vcl::Reading outer(first);
            const vcl::Reading inner(second);
            throw vcl::EConvertError("'", "2x", "' is not a valid number");
        },
        button);
    vcl::Dispatch(
        [&](vcl::TObject*) {
            { const vcl::Reading done(second); }
            throw vcl::EZeroDivide();
        },
        button);
    ASSERT_EQ(spy.Boxes.size(), 3u);
    EXPECT_EQ(spy.Boxes[0].Text, QStringLiteral("M1,2: Floating point overflow."));
    EXPECT_EQ(spy.Boxes[1].Text, QStringLiteral("x to: '2x' is not a valid number."));
    EXPECT_EQ(spy.Boxes[2].Text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(form->focusWidget(), second);
    EXPECT_EQ(second->selectedText(), QStringLiteral("2"));
    delete form;
}

TEST(Dispatch, AHandlerThatSucceedsShowsNothing) {
    ErrorBoxSpy spy;
    int runs = 0;
    vcl::Dispatch([&](vcl::TObject*) { ++runs; }, nullptr);
    vcl::Dispatch(nullptr, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(spy.Boxes.empty());
}

} // namespace
