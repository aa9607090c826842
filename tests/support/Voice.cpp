#include "tests/support/Voice.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// The text in a file of its own, which goes with it.
class TextFile {
public:
    explicit TextFile(const std::string& text) {
        char pattern[] = "/tmp/lt-voice-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            throw std::runtime_error("mkstemp");
        close(fd);
        m_path = pattern;
        std::ofstream(m_path) << text;
    }
    ~TextFile() { std::remove(m_path.c_str()); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// What espeak-ng writes to standard output with these options for the text.
std::string Espeak(const std::string& options, const std::string& text) {
    const TextFile file(text);
    const std::string command = "espeak-ng " + options + " -f " + file.Path();
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        throw std::runtime_error("cannot run " + command);
    std::string written;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        written.append(buffer, n);
    if (pclose(out) != 0)
        throw std::runtime_error(command + " failed");
    return written;
}

} // namespace

double SpeakingTime(const std::string& text) {
    // A WAV file: a 44-byte header, then 16-bit samples at 22050 a second.
    const std::string sound = Espeak("-s 175 --stdout", text);
    return sound.size() > 44 ? static_cast<double>(sound.size() - 44) / (2 * 22050) : 0;
}

std::string Phonemes(const std::string& text) {
    return Espeak("-q -x", text);
}
