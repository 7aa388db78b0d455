/*
 * Tries the possible content folders in a fixed order and returns the first that fits, or the
 * reason none did. A folder the user chose, by name or by environment, ends the search even when
 * it is wrong.
 */
#include "app/ContentLocation.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A content folder is one that has the build's scene list.
bool IsContent(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "build.json", ec);
}

fs::path Executable() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

}  // namespace

ContentLocation LocateContent(const std::string& named) {
    if (!named.empty()) {
        std::error_code ec;
        // A named folder only has to exist; build.json is not asked for here.
        if (fs::is_directory(named, ec)) return {named, {}};
        return {{}, "no content folder at '" + named + "'"};
    }
    // A variable set to nothing counts as unset.
    if (const char* data = std::getenv("HOUSEHOLD_DATA"); data && *data) {
        if (IsContent(data)) return {data, {}};
        return {{}, "HOUSEHOLD_DATA='" + std::string(data) + "' holds no content (no build.json)"};
    }
    fs::path exe = Executable();
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a symlinked build path matches.
    if (!exe.empty() && fs::equivalent(exe.parent_path(), HOUSEHOLD_BUILD_DIR, ec) &&
        IsContent(HOUSEHOLD_SOURCE_CONTENT))
        return {HOUSEHOLD_SOURCE_CONTENT, {}};
    fs::path installed = (exe.parent_path() / HOUSEHOLD_DATA_FROM_BIN).lexically_normal();
    if (!exe.empty() && IsContent(installed)) return {installed.string(), {}};
    return {{},
            "cannot find the game's content (looked in " + installed.string() +
                "); give --content DIR or set HOUSEHOLD_DATA"};
}
