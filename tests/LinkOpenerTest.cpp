// Links leave the game through xdg-open, started with an argument vector and no shell, and only
// for the addresses the game may open. A stand-in xdg-open on PATH records what it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "frontend/LinkOpener.h"

namespace {

namespace fs = std::filesystem;

// Runs each test with PATH narrowed to a scratch folder whose only program is a shell script named
// xdg-open. The script writes its arguments to a file beside itself, which Recorded() reads back,
// so a test sees what the opener passed on without a browser starting.
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("household-links-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before anything runs it.
        std::ofstream(folder / "xdg-open")
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied, because the setenv below may invalidate the pointer from getenv.
        savedPath = path ? path : "";
        setenv("PATH", folder.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(folder);
    }
    // What the stand-in was given, one argument a line; waits for it to finish.
    std::string Recorded() {
        fs::path args = folder / "xdg-open.args";
        // Polls for up to 200 x 10 ms, about 2 seconds; if no file appears, the result is an empty
        // string.
        for (int i = 0; i < 200 && !fs::exists(args); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the file before printf fills it, so its existence alone doesn't mean
        // the arguments are in it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(args);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    std::string savedPath;
    LinkOpener opener;
};

TEST_F(LinkOpenerTest, AnAllowedAddressIsHandedOverAsOneArgument) {
    std::string problem;
    const std::string address = "https://example.com/a?b=1#c=%24%28touch%20x%29";
    ASSERT_TRUE(opener.Open(address, problem)) << problem;
    // A split address would give more than one line, and a decoded one would lose its %24%28.
    EXPECT_EQ(Recorded(), address + "\n");
}

TEST_F(LinkOpenerTest, OtherAddressesAreRefusedAndNothingStarts) {
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "-help", "https://a b", "ftp://example.com",
          "market://", "https://example.com/a?b=1&c=$(touch%20x)", "https://example.com/`id`",
          "https://example.com/;reboot", "https://example.com/a|b", "https://example.com/\"x"}) {
        SCOPED_TRACE(address);
        std::string problem;
        EXPECT_FALSE(opener.Open(address, problem));
        EXPECT_NE(problem.find("refused"), std::string::npos) << problem;
    }
    EXPECT_FALSE(fs::exists(folder / "xdg-open.args"));
}

TEST_F(LinkOpenerTest, AMissingOpenerIsAProblemNotACrash) {
    // PATH holds just this folder, so no installed xdg-open can step in.
    fs::remove(folder / "xdg-open");
    std::string problem;
    EXPECT_FALSE(opener.Open("market://details?id=game", problem));
    EXPECT_NE(problem.find("cannot start xdg-open"), std::string::npos) << problem;
}

}  // namespace
