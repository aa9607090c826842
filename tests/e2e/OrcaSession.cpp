#include "tests/e2e/OrcaSession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include "tests/e2e/Paths.h"

namespace {

// Debian's own configuration of speech-dispatcher, as a user's runs with it.
const char* const SystemSpeechConfiguration = "/etc/speech-dispatcher/speechd.conf";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

// The lines of a speech-dispatcher configuration that set its symbol
// preprocessing (SymbolsPreproc and SymbolsPreprocFile), as they stand;
// throws when there are none.
std::string SymbolPreprocessing(const std::string& configuration) {
    std::istringstream lines(ReadFile(configuration));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("SymbolsPreproc", 0) == 0)
            kept += line + "\n";
    }
    if (kept.empty())
        throw std::runtime_error(configuration + " sets no symbol preprocessing");
    return kept;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The text of a debug-log line "… - SPEECH OUTPUT: 'text'[ voice=name]{voice
// settings}", or nothing for any other line.
std::optional<std::string> Utterance(const std::string& line) {
    static const std::string mark = "SPEECH OUTPUT: '";
    const auto start = line.find(mark);
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t begin = start + mark.size();
    // The voice settings are a dictionary at the end of the line.
    std::size_t end = line.rfind('{');
    if (end == std::string::npos || end < begin)
        end = line.size();
    if (const auto voice = line.rfind(" voice=", end); voice != std::string::npos && voice > begin)
        end = voice;
    while (end > begin && line[end - 1] == ' ')
        --end;
    if (end > begin && line[end - 1] == '\'')
        --end;
    return line.substr(begin, end - begin);
}

} // namespace

OrcaSession::OrcaSession(const std::string& display) {
    char pattern[] = "/tmp/lt-orca-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp");
    m_directory = pattern;
    const std::string& d = m_directory;
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "speech/modules", "log"})
        std::filesystem::create_directories(d + "/" + sub);
    std::filesystem::permissions(d + "/runtime", std::filesystem::perms::owner_all);

    // speech-dispatcher with one module, sd_generic, whose "synthesis" appends
    // the text to a file; its audio output is libao's null driver, chosen in
    // the private home's ~/.libao, so no sound card or sound server is needed.
    // The text reaches the module as a Debian user's speech-dispatcher hands
    // it on: with the symbol preprocessing of the system's own configuration
    // (which, for one, reads a decimal point before a digit as " .").
    WriteFile(d + "/speech/speechd.conf",
              "LogLevel 3\n"
              "LogDir \"" +
                  d +
                  "/log\"\n"
                  "AudioOutputMethod \"libao\"\n"
                  "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
                  "DefaultModule recorder\n"
                  "DefaultLanguage \"en\"\n"
                  "DefaultVoiceType \"MALE1\"\n" +
                  SymbolPreprocessing(SystemSpeechConfiguration));
    WriteFile(d + "/speech/modules/recorder.conf",
              "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + d +
                  "/sounded\"\n"
                  "AddVoice \"en\" \"MALE1\" \"en\"\n"
                  "GenericLanguage \"en\" \"en\" \"utf-8\"\n");
    WriteFile(d + "/home/.libao", "default_driver=null\n");

    m_bus = d + "/bus";
    m_environment = {"HOME=" + d + "/home", "XDG_CONFIG_HOME=" + d + "/config",
                     "XDG_DATA_HOME=" + d + "/data", "XDG_CACHE_HOME=" + d + "/cache",
                     "XDG_RUNTIME_DIR=" + d + "/runtime", "DISPLAY=" + display,
                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_bus,
                     "SPEECHD_ADDRESS=unix_socket:" + d + "/speechd.sock",
                     // Orca's desktop settings stay in memory instead of the user's dconf.
                     "GSETTINGS_BACKEND=memory", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"};

    // The session bus starts the accessibility bus when Orca asks for it,
    // with the display and runtime directory it was started with.
    m_dbus.Start({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + m_bus},
                 m_environment);
    if (!Poll([&] { return Exists(m_bus) || !m_dbus.Running(); }, Patience) || !m_dbus.Running())
        throw std::runtime_error("the D-Bus session did not start: " + m_dbus.Output());

    m_speech.Start({"speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
                    d + "/speech", "--communication-method", "unix_socket", "--socket-path",
                    d + "/speechd.sock", "--pid-file", d + "/speechd.pid"},
                   m_environment);
    if (!Poll([&] { return Exists(d + "/speechd.sock") || !m_speech.Running(); }, Patience) ||
        !m_speech.Running())
        throw std::runtime_error("speech-dispatcher did not start: " + m_speech.Output() +
                                 ReadFile(d + "/log/speech-dispatcher.log"));

    // Braille is off: there is no display for it, and Orca would try to
    // reach one at every change. Speech is as Orca's defaults have it.
    m_orca.Start({SystemPython, OrcaLauncherPath, "--disable=braille,braille-monitor",
                  "--debug-file", d + "/orca.log"},
                 m_environment);
    const auto on = WaitForSpeech(0, [](const std::string& s) { return s == "Screen reader on."; });
    if (!on)
        throw std::runtime_error("Orca did not start: " + m_orca.Output() + Log());
    // What Orca says reaches the speech module, and so a listener.
    if (!Poll([&] { return Sounded().find("Screen reader on.") != std::string::npos; }, Patience))
        throw std::runtime_error(
            "speech-dispatcher sounded nothing: " + ReadFile(d + "/log/speech-dispatcher.log") +
            ReadFile(d + "/log/recorder.log"));
}

OrcaSession::~OrcaSession() {
    m_orca.Stop();
    m_speech.Stop();
    // The accessibility bus ends with the session it was started for.
    m_dbus.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

EnvironmentChanges OrcaSession::ForProgram() const {
    EnvironmentChanges changes;
    for (const std::string& change : m_environment) {
        // The program keeps the display's runtime directory.
        if (change.rfind("XDG_RUNTIME_DIR=", 0) != 0 && change.rfind("GSETTINGS_BACKEND=", 0) != 0)
            changes.push_back(change);
    }
    // As with AccessibilityBus: the key events Qt's bridge still keeps when
    // the program ends are suppressed by a frame below Qt's, which the
    // sanitizer finds only by unwinding without frame pointers.
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        changes.push_back(std::string("ASAN_OPTIONS=") + options + ":fast_unwind_on_malloc=0");
    return changes;
}

std::vector<std::string> OrcaSession::Spoken() const {
    // The log grows by megabytes: only what was added since is read.
    std::ifstream log(m_directory + "/orca.log", std::ios::binary);
    log.seekg(static_cast<std::streamoff>(m_logRead));
    std::ostringstream added;
    added << log.rdbuf();
    const std::string text = added.str();
    m_logRead += text.size();
    m_logLine += text;
    for (auto newline = m_logLine.find('\n'); newline != std::string::npos;
         newline = m_logLine.find('\n')) {
        if (const auto said = Utterance(m_logLine.substr(0, newline)))
            m_spoken.push_back(*said);
        m_logLine.erase(0, newline + 1);
    }
    return m_spoken;
}

std::optional<std::size_t>
OrcaSession::WaitForSpeech(std::size_t from, const std::function<bool(const std::string&)>& fits,
                           std::chrono::milliseconds limit) const {
    std::optional<std::size_t> found;
    Poll(
        [&] {
            const std::vector<std::string> spoken = Spoken();
            for (std::size_t i = from; i < spoken.size(); ++i) {
                if (fits(spoken[i])) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

std::string OrcaSession::Sounded() const {
    return ReadFile(m_directory + "/sounded");
}

std::string OrcaSession::Log() const {
    return ReadFile(m_directory + "/orca.log");
}

std::string OrcaSession::Transcript(std::size_t from) const {
    std::string text;
    const std::vector<std::string> spoken = Spoken();
    for (std::size_t i = from; i < spoken.size(); ++i)
        text += std::to_string(i) + ": " + spoken[i] + "\n";
    return text;
}
