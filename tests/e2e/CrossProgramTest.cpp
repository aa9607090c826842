// The packaged program for another CPU, unpacked from its .deb and run under
// qemu-user, draws every case exactly as the program built here: the plot
// surface and the error box, pixel for pixel. The two programs run at the
// same time, each on a display of its own and started once; the cases are set
// by retyping fields.
// LT_CROSS_DEB_DIR names the folder that holds the package, LT_CROSS_QEMU the
// emulator that runs its program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/e2e/DrawCases.h"
#include "tests/e2e/ProgramWindows.h"

namespace {

using namespace draw_cases;

class CrossProgram : public testing::Test {
protected:
    void SetUp() override {
        const char* debDir = std::getenv("LT_CROSS_DEB_DIR");
        const char* qemu = std::getenv("LT_CROSS_QEMU");
        ASSERT_TRUE(debDir && qemu) << "LT_CROSS_DEB_DIR and LT_CROSS_QEMU name the package";
        emulator = qemu;
        std::vector<std::filesystem::path> debs;
        for (const auto& entry : std::filesystem::directory_iterator(debDir))
            if (entry.path().extension() == ".deb")
                debs.push_back(entry.path());
        ASSERT_EQ(debs.size(), 1u) << "packages in " << debDir;
        deb = debs.front();
        char pattern[] = "/tmp/lt-cross-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
        const pid_t unpack = Spawn({"dpkg-deb", "--extract", deb.string(), root.string()}, {});
        int status = -1;
        waitpid(unpack, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "dpkg-deb --extract " << deb;
    }
    void TearDown() override {
        if (!root.empty())
            std::filesystem::remove_all(root);
    }

    std::string emulator;
    std::filesystem::path deb;
    std::filesystem::path root;
};

TEST_F(CrossProgram, DrawsEveryCaseAsTheProgramBuiltHere) {
    auto here = std::async(std::launch::async, [] {
        ProgramWindows w;
        if (!w.Start())
            return Recording{{}, "it did not start:\n" + w.x.Output()};
        return DrawCases(w);
    });
    Recording there;
    {
        ProgramWindows w;
        const std::string program = (root / "usr/bin/linear-transform").string();
        if (w.StartCommand({emulator, program}))
            there = DrawCases(w);
        else
            there.failure = "it did not start:\n" + w.x.Output();
    }
    const Recording reference = here.get();
    EXPECT_EQ(reference.failure, "") << "the program built here";
    EXPECT_EQ(there.failure, "") << deb.filename() << " under " << emulator;

    const std::string tag = deb.stem().string();
    for (std::size_t i = 0; i < std::min(reference.drawn.size(), there.drawn.size()); ++i) {
        const Case& c = Cases[i];
        const Drawn& a = reference.drawn[i];
        const Drawn& b = there.drawn[i];
        const std::string plot = Difference(a.plot, b.plot, 500);
        EXPECT_EQ(plot, "") << c.name << ": the plot";
        if (!plot.empty()) {
            WritePpm(tag + "-" + std::to_string(i) + "-here.ppm", a.plot, 500);
            WritePpm(tag + "-" + std::to_string(i) + "-there.ppm", b.plot, 500);
        }
        for (const auto& [px, py] : c.limePixels)
            EXPECT_TRUE(ProgramWindows::At(a.plot, px, py) == Lime)
                << c.name << ": " << px << "," << py;
        if (!c.error)
            continue;
        EXPECT_EQ(a.boxWidth, b.boxWidth) << c.name;
        EXPECT_EQ(a.boxHeight, b.boxHeight) << c.name;
        const std::string box = Difference(a.box, b.box, std::max(a.boxWidth, 1));
        EXPECT_EQ(box, "") << c.name << ": the error box";
        if (!box.empty()) {
            WritePpm(tag + "-" + std::to_string(i) + "-box-here.ppm", a.box, a.boxWidth);
            WritePpm(tag + "-" + std::to_string(i) + "-box-there.ppm", b.box, b.boxWidth);
        }
    }
    // Boxes with the same message look the same, and with another one not:
    // what is compared is the text.
    for (std::size_t i = 0; i < reference.drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < reference.drawn.size(); ++j) {
            if (!Cases[i].error || !Cases[j].error)
                continue;
            const bool sameText = std::string(Cases[i].error) == Cases[j].error;
            EXPECT_EQ(reference.drawn[i].box == reference.drawn[j].box, sameText)
                << Cases[i].name << " and " << Cases[j].name;
        }
    }
}

} // namespace
