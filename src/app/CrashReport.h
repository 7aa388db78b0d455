#pragma once
// Crash reports of a play session. On SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT the handler
// writes crash-YYYYMMDD-HHMMSS.txt into the log's folder (the signal, the build, the recording
// being made, the backtrace and the last log lines), says on stderr where it is, and lets the
// signal end the process as it would have. The handler only writes: it allocates nothing.

#include <spdlog/sinks/sink.h>

#include <filesystem>
#include <memory>
#include <string>

void InstallCrashHandler(const std::filesystem::path& folder);

// The session recording a crash report names; empty when none is being made.
void SetCrashRecording(const std::string& file);

// A sink that keeps the last log lines for the report.
spdlog::sink_ptr RecentLinesSink();

// The build: version and, where the linker gave one, the executable's build id.
std::string BuildId();
