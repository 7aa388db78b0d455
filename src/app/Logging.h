#pragma once
// The log of a play session, through spdlog: every line to stderr and to household.log in the
// given folder (rotated at 5 MB, three files kept), flushed at every warning and at exit, and
// the last lines kept for a crash report.

#include <spdlog/logger.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Log.h"

// The game's log levels in spdlog's terms.
spdlog::level::level_enum LevelOf(LogLevel level);

// "trace", "debug", "info", "warning" (or "warn"), "error", "off"; false for any other word.
bool ParseLogLevel(const std::string& word, spdlog::level::level_enum& level);

// The session's logger at `level`. When the file cannot be opened the log goes to stderr alone
// and `problem` says why.
std::shared_ptr<spdlog::logger> OpenSessionLog(const std::filesystem::path& folder,
                                               spdlog::level::level_enum level,
                                               std::string& problem);
