/*
 * Translates log levels and builds the session's logger from up to three sinks: stderr, the crash
 * report's ring and a rotating file. The file is the only one allowed to fail, and the logger is
 * returned either way.
 */
#include "app/Logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <vector>

#include "app/CrashReport.h"

// Levels without a case of their own become info.
spdlog::level::level_enum LevelOf(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        default:
            return spdlog::level::info;
    }
}

// Words are matched exactly, so "Debug" is refused, and `level` keeps its old value when the
// answer is false.
bool ParseLogLevel(const std::string& word, spdlog::level::level_enum& level) {
    static const struct {
        const char* word;
        spdlog::level::level_enum level;
    } kLevels[] = {{"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},
                   {"info", spdlog::level::info},   {"warning", spdlog::level::warn},
                   {"warn", spdlog::level::warn},   {"error", spdlog::level::err},
                   {"off", spdlog::level::off}};
    for (const auto& l : kLevels)
        if (word == l.word) {
            level = l.level;
            return true;
        }
    return false;
}

std::shared_ptr<spdlog::logger> OpenSessionLog(const std::filesystem::path& folder,
                                               spdlog::level::level_enum level,
                                               std::string& problem) {
    constexpr std::size_t kFileBytes = 5 * 1024 * 1024, kFiles = 3;
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_sink_mt>(),
                                        RecentLinesSink()};
    try {
        // A folder that cannot be created throws as well, so it ends in the same message as a file
        // that cannot be opened.
        std::filesystem::create_directories(folder);
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (folder / "household.log").string(), kFileBytes, kFiles);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        sinks.push_back(std::move(file));
    } catch (const std::exception& e) {
        problem = "no log file in " + folder.string() + ": " + e.what();
    }
    // Index 0 is the stderr sink. Patterns are set on each sink, because one set on the logger
    // would replace them all.
    sinks[0]->set_pattern("[%l] %v");
    auto log = std::make_shared<spdlog::logger>("household", sinks.begin(), sinks.end());
    log->set_level(level);
    log->flush_on(spdlog::level::warn);
    return log;
}
