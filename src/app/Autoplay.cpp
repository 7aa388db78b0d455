/*
 * Resolves the wanted levels and plays each in a world of its own, printing one result line per
 * level. Autoplay checks the folder, profile and level names before anything is played; the names
 * come from ShippedLevels, which loads each mode's scene once and reads its manager's list.
 * PlayLevel then puts the level's index into fresh in-memory preferences, loads the scene and
 * alternates a world frame with a bot frame until the bot reports an end or time runs out. A
 * window, when there is one, takes over stepping and layout, while the loop around it stays the
 * same.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/BotAim.h"
#include "app/BotPlayer.h"
#include "engine/Content.h"
#include "engine/PrefStore.h"
#include "engine/UiLayout.h"
#include "engine/World.h"
#include "platform/Object.h"
#include "platform/Registry.h"

namespace {

// The two gameplay scenes the menus load, and what the bot calls their levels.
// The keys of the chosen level and the progress that opens it, as the level menus store them.
struct Mode {
    const char* prefix;
    const char* scene;
    const char* selectedKey;
    const char* completedKey;
};
constexpr Mode kModes[] = {
    {"story", "FPSGameplayChange", "SelectedLevel", "FPSCompletedLevels"},
    {"zombie", "FPSGameplay", "ZombieSelectedLevel", "ZombieCompletedLevels"}};

// The index is the slot in the manager's list, and PlayLevel stores it as the selection, so it
// must not be renumbered when only some levels are chosen.
struct Level {
    std::string name;  // "story/Level1"
    const Mode* mode = nullptr;
    int index = 0;
};

// Fixed to one decimal, so 24.32 prints as "24.3" and 600 as "600.0".
std::string Seconds(double s) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << s;
    return out.str();
}

// The levels of each mode's scene, in the order its manager holds them.
std::vector<Level> ShippedLevels(const std::string& contentDir, std::ostream& out) {
    std::vector<Level> levels;
    for (const Mode& mode : kModes) {
        WorldOptions wo;
        wo.contentDir = contentDir;
        wo.prefs = PrefStore::OpenInMemory();
        World world(std::move(wo));
        if (!world.RequestLoad(mode.scene)) continue;
        // The outcome of a requested load is read only after a step. A scene that fails is
        // reported and skipped, and the other mode's levels are still listed.
        world.Step();
        if (world.lastLoadFailed()) {
            out << "error: the scene " << mode.scene << " does not load\n";
            continue;
        }
        const TypeInfo* manager = Registry::Get().FindType("GameManager");
        const FieldInfo* field = manager ? manager->FindField("levels") : nullptr;
        Component* c = nullptr;
        // Takes the first root object that has the component; once one is found, later roots are
        // passed over.
        for (GameObject* root : world.roots())
            if (!c && manager) c = root->GetComponent(*manager);
        if (!c || !field) continue;
        // Despite its name, this call hands the field's value out of the component as a Value.
        Value list = field->write(c);
        if (!list.IsArray()) continue;
        int index = 0;
        for (const Value& v : list.AsArray()) {
            // An entry that resolves to no object still takes a slot: an empty third entry becomes
            // "Level3" with index 2, so the entries after it keep their true positions.
            auto* o =
                v.IsHandle() ? dynamic_cast<GameObject*>(ResolveHandle(v.AsHandle())) : nullptr;
            std::string name = o ? o->name() : "Level" + std::to_string(index + 1);
            levels.push_back({std::string(mode.prefix) + "/" + name, &mode, index++});
        }
    }
    return levels;
}

// The headless screen: the canvases' reference resolution.
constexpr Vector2 kScreen{1280, 720};

struct Played {
    bool completed = false;
    double simulated = 0;
    int inputs = 0, presses = 0;
    std::string why;
};

Played PlayLevel(const Level& level, const AutoplayOptions& options, const CombatProfile& profile,
                 LevelScreen* window, std::ostream& out) {
    WorldOptions wo;
    wo.contentDir = options.contentDir;
    wo.prefs = PrefStore::OpenInMemory();
    // The preferences must be filled before the world takes them over below. For the third level
    // both keys get 2: that level is selected, and progress stands just high enough to open it.
    wo.prefs->SetInt(level.mode->selectedKey, level.index);
    wo.prefs->SetInt(level.mode->completedKey, level.index);
    if (window) window->Prepare(wo);
    World world(std::move(wo));
    Played result;
    if (!world.RequestLoad(level.mode->scene)) {
        result.why = "the scene is not in the build";
        return result;
    }
    BotPlayer bot(profile, options.trace ? &out : nullptr);
    UiLayout headless;
    double start = world.unscaledTime();
    for (;;) {
        // The bot is given the time the world itself advanced, so it keeps pace whether a headless
        // step or a window frame moved the clock.
        double before = world.unscaledTime();
        if (window) {
            if (window->closed()) {
                result.why = "the window was closed";
                break;
            }
            window->Frame(world);
        } else {
            world.Step();
        }
        // Looked at after every frame and before the bot acts, so the bot is never run on a scene
        // that failed to load.
        if (world.lastLoadFailed()) {
            result.why = "the scene does not load";
            break;
        }
        result.simulated = world.unscaledTime() - start;
        UiRect screen;
        const UiLayout* layout = nullptr;
        if (window) {
            screen = window->screenArea();
            layout = &window->LayOut(world);
        } else {
            screen = ScreenArea(world, kScreen);
            // Rebuilt each frame from what the screen shows now; the layout object outlives the
            // loop body because the bot is handed a reference to it.
            headless.Build(screen);
            layout = &headless;
        }
        BotPlayer::Outcome outcome =
            bot.Frame(float(world.unscaledTime() - before), *layout, screen);
        // Tested before the time limit, so a level finished on the very frame that passes the
        // limit still counts as completed.
        if (outcome == BotPlayer::Outcome::Completed) {
            result.completed = true;
            break;
        }
        if (outcome == BotPlayer::Outcome::Failed ||
            result.simulated > options.longestLevelSeconds) {
            // Joins the bot's own reason, or "no way on" when it has none, with the objective it
            // was at, giving text such as: no way on at "Find the key".
            result.why = bot.stuck().empty() ? "no way on" : bot.stuck();
            if (!bot.objective().empty()) result.why += " at \"" + bot.objective() + "\"";
            break;
        }
    }
    result.inputs = bot.inputs();
    result.presses = bot.presses();
    return result;
}

}  // namespace

int Autoplay(const AutoplayOptions& options, std::ostream& out) {
    if (!std::filesystem::is_directory(options.contentDir)) {
        out << "error: no content folder at '" << options.contentDir << "'\n";
        return 2;
    }
    const CombatProfile* profile =
        options.profile.empty() ? &CombatProfiles().front() : FindCombatProfile(options.profile);
    if (!profile) {
        out << "error: no combat profile '" << options.profile << "' (profiles:";
        for (const CombatProfile& p : CombatProfiles()) out << " " << p.name;
        out << ")\n";
        return 2;
    }
    std::vector<Level> shipped = ShippedLevels(options.contentDir, out);
    std::vector<Level> chosen;
    // Levels are played in the order asked for, and a name given twice is played twice. One
    // unknown name ends the run before any level starts.
    for (const std::string& name : options.levels) {
        auto it = std::find_if(shipped.begin(), shipped.end(),
                               [&](const Level& l) { return l.name == name; });
        if (it == shipped.end()) {
            out << "error: no level '" << name << "' (levels:";
            for (const Level& l : shipped) out << " " << l.name;
            out << ")\n";
            return 2;
        }
        chosen.push_back(*it);
    }
    if (options.levels.empty()) chosen = shipped;
    if (chosen.empty()) {
        out << "error: the content has no levels to play\n";
        return 2;
    }

    std::unique_ptr<LevelScreen> window;
    if (options.window) {
        if (!options.openWindow) {
            out << "error: this build plays no levels in a window\n";
            return 2;
        }
        // Opened once, after all names are settled, and shared by every level; a failure to open
        // becomes exit code 2 instead of an exception leaving this function.
        try {
            window = options.openWindow();
        } catch (const std::exception& e) {
            out << "error: " << e.what() << "\n";
            return 2;
        }
    }

    int result = 0;
    for (const Level& level : chosen) {
        auto wallStart = std::chrono::steady_clock::now();
        Played p = PlayLevel(level, options, *profile, window.get(), out);
        double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        out << level.name << ": " << (p.completed ? "completed in " : "NOT FINISHED after ")
            << Seconds(p.simulated) << " s of play";
        if (!p.completed) out << " (" << p.why << ")";
        out << ", " << p.inputs << " inputs (" << p.presses << " presses), "
            << std::lround(wall * 1000) << " ms wall\n";
        // Flushed so each result shows as soon as its level ends, not when the whole run does.
        out.flush();
        // One unfinished level fixes the exit code at 3, but the remaining levels are still
        // played.
        if (!p.completed) result = 3;
    }
    return result;
}
