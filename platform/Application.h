// The application object TApplication: it creates the forms, runs the loop, shows the error box.
#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ErrorBox.h"
#include "platform/Events.h"
#include "platform/FormOwner.h"

class QTimer;
class QWidget;

namespace vcl {

class QtSession;
class TForm;

// The application object: creates and owns the forms, runs the event loop and
// shows the default error box for errors that end an event handler. It starts
// Qt as QtSession does: the command line is ignored, and without a usable
// display the process ends with exit status 1. The icon the executable
// embeds (WindowSystem::ApplicationIcon) is every window's icon.
class TApplication : private EventReceiver, private FormOwner {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}

    // Creates a form, stores it in reference, runs its OnCreate and shows it
    // (every design here is visible); the form shown last is the active one.
    // The first form whose creation completes is the main form.
    template <class Form> void CreateForm(Form*& reference) {
        auto* form = new Form();
        reference = form;
        created(form);
    }

    // Runs the event loop until Terminate; returns the exit code.
    int Run();
    // Ends the event loop with this exit code once the current event is done.
    void Terminate(int exitCode = 0);

    TForm* MainForm() const { return m_mainForm; }

    // For tests and fuzzers: whether the program is ending and with which
    // code, and the caption of the error box, the executable's name without
    // directory, cut at its first ".", with every character after the first
    // in lower case.
    bool Terminated() const { return m_terminated; }
    int ExitCode() const { return m_exitCode; }
    QString Title() const { return m_title; }

    // Tells every form of the error (HandlerEnded, in the words a voice
    // reads right), then shows the default error box over owner's window:
    // caption Title, the message with a period added when its last
    // character sorts after ".". With a control at fault, the message names
    // it first as a screen reader calls it ("M2,1: Floating point
    // overflow."), and the control gets the focus, its text selected, before
    // the box shows.
    void ShowException(const std::exception& error, QWidget* owner = nullptr,
                       QWidget* fault = nullptr);
    static QString ErrorBoxText(const QString& message);
    static QString TitleFromPath(const QString& executablePath);

    // Replaces how the box is shown (tests watch it); returns the previous one.
    ErrorBox SetErrorBox(ErrorBox box);

private:
    void HandlerSucceeded() override;
    void HandlerFailed(const std::exception& error, QWidget* owner, QWidget* fault) override;
    void Halted(int exitCode) override;
    // Every form the program placed, each where the others and its area
    // allow it (ArrangeFrames); a form being arranged may ask for it again.
    void ArrangeForms() override;
    // Closing the main window ends the program; any other window only hides.
    void FormClosed(TForm& form) override;
    // The main window stands for the whole application when minimised.
    void FormStateChanged(TForm& form) override;
    void FormDestroyed(TForm& form) override;
    // A screen changed under a form: once the events of the change are in,
    // every form follows and all are arranged again, as at start-up.
    void ScreenChanged() override;

    void created(TForm* form);
    void followScreens();
    void arrangeOnce();
    // Tells every form that a handler has ended, and how.
    void handlerEnded(const std::optional<QString>& error);
    void minimizeOthers(TForm* mainForm);
    void restoreOthers();

    std::unique_ptr<QtSession> m_qt;
    // Runs followScreens once the events of a change of screen are in.
    std::unique_ptr<QTimer> m_follow;
    std::vector<TForm*> m_forms;
    std::vector<TForm*> m_minimizedWithMain;
    TForm* m_mainForm = nullptr;
    // How many forms are being made, one inside the other's OnCreate.
    int m_creating = 0;
    QString m_title;
    ErrorBox m_errorBox;
    bool m_terminated = false;
    int m_exitCode = 0;
    bool m_arranging = false;
    bool m_arrangeAgain = false;
};

extern TApplication* Application;

} // namespace vcl
