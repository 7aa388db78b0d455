#include "app/CheckContent.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>

#include "app/Types.h"
#include "engine/Content.h"
#include "engine/World.h"

namespace {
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
    RegisterAllTypes();
    WorldOptions options;
    options.contentDir = folder;
    World world(std::move(options));
    ContentLibrary& library = world.content();
    std::vector<ContentError> faults = library.setupErrors();
    for (ContentError& e : library.CheckAll()) faults.push_back(std::move(e));
    // The folder's own faults may come back from the full check as well; each prints once.
    std::set<std::string> printed;
    for (const ContentError& e : faults)
        if (printed.insert(e.ToString()).second) out << e.ToString() << "\n";
    if (!printed.empty()) {
        out << printed.size() << (printed.size() == 1 ? " fault" : " faults") << " in " << folder
            << "\n";
        return 1;
    }
    out << "content OK: " << library.buildScenes().size() << " scenes, " << CountTemplates(folder)
        << " templates\n";
    return 0;
}
