// A crash in a play session leaves a report beside the log: the signal, the build, the
// recording being made, a backtrace and the last log lines; stderr says where it is.
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CrashReport.h"

namespace {

namespace fs = std::filesystem;

TEST(CrashReportTest, ACrashWritesAReportAndStillEndsTheProcess) {
    fs::path folder = fs::temp_directory_path() / ("household-crash-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_EXIT(
        {
            InstallCrashHandler(folder);
            SetCrashRecording("/tmp/session.scenario");
            spdlog::logger log("crash-test", RecentLinesSink());
            for (int i = 0; i < 100; ++i) log.info("line " + std::to_string(i));
            std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "crashed with SIGSEGV.*the crash report is .*crash-");

    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(folder)) reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].filename().string().size(),
              std::string("crash-20270103-120000.txt").size());
    std::ifstream in(reports[0]);
    std::stringstream text;
    text << in.rdbuf();
    std::string report = text.str();
    EXPECT_NE(report.find("Household crashed: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("build: household "), std::string::npos) << report;
    EXPECT_NE(report.find("recording: /tmp/session.scenario"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
    // The last 64 lines, oldest first: 36 to 99.
    EXPECT_EQ(report.find("] line 35\n"), std::string::npos) << report;
    size_t first = report.find("] line 36\n"), last = report.find("] line 99\n");
    EXPECT_NE(first, std::string::npos) << report;
    EXPECT_NE(last, std::string::npos) << report;
    EXPECT_LT(first, last);
    fs::remove_all(folder);
}

}  // namespace
