#include "Program.h"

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
    m_pid = Spawn(command, environment, m_errorFile);
}

bool Program::Running() {
    return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0;
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds limit) {
    if (m_pid <= 0)
        return std::nullopt;
    int status = 0;
    pid_t done = 0;
    Poll([&] { return (done = waitpid(m_pid, &status, WNOHANG)) != 0; }, limit);
    if (done != m_pid)
        return std::nullopt;
    m_pid = -1;
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

void Program::Stop() {
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    if (!WaitForExit(1s) && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

std::string Program::Output() const {
    std::ifstream file(m_errorFile);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
