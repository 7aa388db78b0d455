#include "app/CheckContent.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/BackButtonCheck.h"
#include "app/LayoutCheck.h"
#include "app/Registrations.h"
#include "engine/Content.h"
#include "engine/World.h"
#include "player/TextLines.h"

namespace {
int CountTemplates(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder / "templates", ec), end;
    if (ec) return 0;
    return int(std::count_if(it, end, [](const auto& entry) {
        return entry.is_regular_file() && entry.path().extension() == ".json";
    }));
}
// The screens of every scene of the build as a player first sees them: each scene loaded in a
// world of its own and run to the end of its first frame, and its back buttons. Shipped content (a
// folder with its own settings.json) places every widget deliberately; test content may leave
// widgets to the fallback grid, and hears so once.
std::vector<std::string> CheckScreens(const std::string& folder, const ContentLibrary& library,
                                      std::ostream& out) {
    std::error_code ec;
    bool shipped = std::filesystem::exists(std::filesystem::path(folder) / "settings.json", ec);
    TextMeasure measure;
    std::vector<std::string> faults;
    int gridWidgets = 0;
    for (const std::string& scene : library.buildScenes()) {
        WorldOptions options;
        options.contentDir = folder;
        World world(std::move(options));
        if (!world.RequestLoad(scene)) continue;
        world.Step();
        if (world.lastLoadFailed()) continue;
        world.Step();
        LayoutReport report = CheckLayout(world, measure, shipped);
        for (const std::string& f : report.faults)
            faults.push_back("scenes/" + scene + ".json: " + f);
        gridWidgets += report.gridWidgets;
        for (const std::string& f : CheckBackButtons(world))
            faults.push_back("scenes/" + scene + ".json: " + f);
    }
    if (!shipped && gridWidgets > 0)
        out << "note: " << gridWidgets << " widgets in " << folder
            << " have no RectTransform of their own and are left to the fallback layout (test "
               "content may do so, shipped content may not)\n";
    return faults;
}

}  // namespace

int CheckContent(const std::string& folder, std::ostream& out) {
    if (!std::filesystem::is_directory(folder)) {
        out << folder << ": error: no content folder here\n";
        return 2;
    }
    RegisterAllTypes();
    ContentLibrary library(folder);
    std::vector<ContentError> faults = library.CheckAll();
    for (const ContentError& e : faults) out << e.ToString() << "\n";
    if (faults.empty()) {
        for (std::string& f : CheckScreens(folder, library, out)) {
            out << f << "\n";
            faults.push_back({"", "", std::move(f)});
        }
    }
    if (!faults.empty()) {
        out << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in " << folder
            << "\n";
        return 1;
    }
    out << "content OK: " << library.buildScenes().size() << " scenes, " << CountTemplates(folder)
        << " templates\n";
    return 0;
}
