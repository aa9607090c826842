#include "tests/e2e/Program.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

pid_t Spawn(const std::vector<std::string>& command, const EnvironmentChanges& environment,
            const std::string& errorFile) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const std::string& change : environment) {
        const auto equals = change.find('=');
        if (equals == std::string::npos)
            unsetenv(change.c_str());
        else
            setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
    }
    if (!errorFile.empty()) {
        const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDERR_FILENO);
            dup2(fd, STDOUT_FILENO);
            close(fd);
        }
    }
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Program::~Program() {
    Stop();
    if (!m_errorFile.empty())
        unlink(m_errorFile.c_str());
}

void Program::Start(const std::vector<std::string>& command,
                    const EnvironmentChanges& environment) {
    if (m_errorFile.empty()) {
        char pattern[] = "/tmp/lt-e2e-stderr-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        m_errorFile = pattern;
    }
    m_status.reset();
    m_pid = Spawn(command, environment, m_errorFile);
}

bool Program::reap(bool wait) {
    if (m_pid <= 0)
        return true;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, wait ? 0 : WNOHANG);
    if (done == 0)
        return false;
    m_pid = -1;
    m_status.reset();
    if (done > 0 && WIFEXITED(status))
        m_status = WEXITSTATUS(status);
    return true;
}

bool Program::Running() {
    return !reap(false);
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds limit) {
    if (!Poll([&] { return reap(false); }, limit))
        return std::nullopt;
    return m_status;
}

void Program::Stop() {
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    // Not WaitForExit: a process ended by the signal has no exit code to give.
    if (!Poll([&] { return reap(false); }, 1s)) {
        kill(m_pid, SIGKILL);
        reap(true);
    }
}

std::string Program::Output() const {
    std::ifstream file(m_errorFile);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
