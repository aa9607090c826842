// A program the end-to-end tests start, watch and stop.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "tests/support/Patience.h"

// Environment changes for a started process: "NAME=value" sets a variable,
// a bare "NAME" removes it.
using EnvironmentChanges = std::vector<std::string>;

// Starts a command with these environment changes; inherited descriptors stay
// open. Its standard output and error go to errorFile when one is given.
pid_t Spawn(const std::vector<std::string>& command, const EnvironmentChanges& environment,
            const std::string& errorFile = {});

// What a file holds; empty when it cannot be read.
std::string FileText(const std::string& path);

// Checks done() every few milliseconds until it holds or limit has passed.
template <class Predicate> bool Poll(Predicate done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A process started by a test, killed when the test is done with it. What it
// writes is kept for the test to read.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Start(const std::vector<std::string>& command, const EnvironmentChanges& environment);
    bool Running();
    // Its exit status, or nothing on a time-out or when a signal ended it.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // Ends it with SIGTERM, then SIGKILL if it does not go within a second.
    void Stop();
    // What it has written to standard output and error so far.
    std::string Output() const;
    // Its process id; -1 before it is started and once it has ended.
    pid_t Pid() const { return m_pid; }

private:
    // Collects the exit status once the process has ended; false while it runs.
    bool reap(bool wait);

    pid_t m_pid = -1;
    // How it ended, once reaped: whichever of Running and WaitForExit sees it
    // end first keeps it for the other.
    std::optional<int> m_status;
    std::string m_errorFile;
};
