// Debian's Orca on a D-Bus session of the test's own, and what it speaks.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/Program.h"

// Debian's screen reader, Orca, reading a display of the test's own: a D-Bus
// session of its own with the accessibility bus on it, speech-dispatcher
// with Debian's own symbol preprocessing and a speech module that writes
// what it is given to a file instead of sounding it (no sound card needed),
// and Orca with settings, data and
// runtime directories inside the session's own directory, so that nothing
// of the user's is read or written. What Orca speaks is read from its debug
// log, the "SPEECH OUTPUT" lines. Sessions of several tests run side by side.
class OrcaSession {
public:
    // Starts everything on the X display of this name and waits until Orca
    // has said that it is on; throws when it does not come.
    explicit OrcaSession(const std::string& display);
    // Ends Orca, speech-dispatcher and the session, and removes the directory.
    ~OrcaSession();
    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;

    // Joins a program to this session as a desktop started under a running
    // screen reader would: its accessibility comes on because Orca asked for it.
    EnvironmentChanges ForProgram() const;

    // Everything Orca has spoken so far, one utterance an entry, in order.
    std::vector<std::string> Spoken() const;
    // Waits until an utterance from index from on fits; its index, or nothing
    // on a time-out.
    std::optional<std::size_t> WaitForSpeech(std::size_t from,
                                             const std::function<bool(const std::string&)>& fits,
                                             std::chrono::milliseconds limit = Patience) const;
    // What the speech module was given to sound, one message a line: the
    // text as espeak-ng would read it on a Debian desktop.
    std::string Sounded() const;
    // Orca's debug log, the whole of it, for failure messages and evidence.
    std::string Log() const;
    // The utterances from index from on, one a line, for failure messages.
    std::string Transcript(std::size_t from = 0) const;

private:
    std::string m_directory;
    std::string m_bus;
    Program m_dbus;
    Program m_speech;
    Program m_orca;
    EnvironmentChanges m_environment;
    // What Spoken has read of the debug log: its length, the line it has not
    // seen the end of, and the utterances found.
    mutable std::size_t m_logRead = 0;
    mutable std::string m_logLine;
    mutable std::vector<std::string> m_spoken;
};
