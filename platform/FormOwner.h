// What owns the forms, as a form sees it: the application object.
#pragma once

namespace vcl {

class TForm;

// The application object as the forms see it: it makes itself their owner
// while it lives, and is told what concerns more than one form.
class FormOwner {
public:
    // Places every form the program placed, each where the others and its
    // area allow it (see TForm), moving those whose place changed.
    virtual void ArrangeForms() = 0;
    // The user closed the form's window.
    virtual void FormClosed(TForm& form) = 0;
    // The form was minimised, restored or maximised.
    virtual void FormStateChanged(TForm& form) = 0;
    // The form is going.
    virtual void FormDestroyed(TForm& form) = 0;
    // The form's window moved to another screen, or its screen changed its
    // size, free area or resolution: every form follows (TForm::FollowScreen).
    virtual void ScreenChanged() = 0;

protected:
    ~FormOwner() = default;
};

} // namespace vcl
