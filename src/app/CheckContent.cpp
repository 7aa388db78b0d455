/*
 * Checks a content folder for the command line: once the types are registered, a ContentLibrary
 * goes through the folder, and the faults it returns decide the exit code.
 */
#include "app/CheckContent.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/Types.h"
#include "engine/Content.h"

namespace {
// Counts the top level only: templates/a.json is counted, templates/old/b.json is not. A missing
// templates folder gives 0.
int CountTemplates(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder / "templates", ec), end;
    if (ec) return 0;
    return int(std::count_if(it, end, [](const auto& entry) {
        return entry.is_regular_file() && entry.path().extension() == ".json";
    }));
}
}  // namespace

int CheckContent(const std::string& folder, std::ostream& out) {
    if (!std::filesystem::is_directory(folder)) {
        out << folder << ": error: no content folder here\n";
        return 2;
    }
    // Done before the library is built, so that the component types the content names are known.
    RegisterAllTypes();
    ContentLibrary library(folder);
    std::vector<ContentError> faults = library.CheckAll();
    for (const ContentError& e : faults) out << e.ToString() << "\n";
    if (!faults.empty()) {
        out << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in " << folder
            << "\n";
        return 1;
    }
    out << "content OK: " << library.buildScenes().size() << " scenes, " << CountTemplates(folder)
        << " templates\n";
    return 0;
}
