#pragma once
// `household play` in the window (app/PlayOptions.h says what it does).

#include <iosfwd>

#include "app/PlayOptions.h"

namespace spdlog {
class logger;
}

// Exit codes: 0 played (or every expect held), 1 an expect failed, 2 a script or content error
// or no window could be opened. The session's lines go to `log`; a script's own output (its
// prints, failed expects, the stats line) to `out`.
int Play(const PlayOptions& options, spdlog::logger& log, std::ostream& out);
