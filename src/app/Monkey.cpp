#include "app/Monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <typeinfo>

#include "app/Registrations.h"
#include "app/Runner.h"
#include "app/ScriptLine.h"
#include "engine/Content.h"
#include "engine/Pointer.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "engine/simulated/Services.h"
#include "platform/Registry.h"
#include "platform/UI.h"
#include "player/BoundKeys.h"
#include "player/PlayerSettings.h"

namespace {

namespace fs = std::filesystem;

const std::string kCoins = "Coins";
const std::vector<std::string> kProgressKeys = {"FPSCompletedLevels", "TPSCompletedLevels",
                                                "ZombieCompletedLevels"};

// The script words of an ad table.
template <typename E, size_t N>
std::vector<std::string> Words(const std::array<AdName<E>, N>& names) {
    std::vector<std::string> words;
    for (const AdName<E>& name : names) words.emplace_back(name.word);
    return words;
}

// `command down NAME` when NAME is up in `held`, else `command up NAME`; `held` follows.
std::string Toggle(const char* command, const std::string& name, std::set<std::string>& held) {
    const bool down = held.insert(name).second;
    if (!down) held.erase(name);
    return std::string(command) + (down ? " down " : " up ") + ScriptWord(name);
}

// FNV-1a: a hash that is the same on every machine, so a scene's events follow from the seed
// and its name alone.
uint64_t StableHash(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The stored states a run starts from: a player who has just installed, one with coins to
// spend, one halfway through, one who has everything. -1 stands for the last level.
struct Profile {
    const char* name;
    int coins;     // -1: not stored
    int progress;  // -1: the last level; -2: not stored
};
const Profile kProfiles[] = {
    {"a new player", -1, -2},
    {"a player with coins to spend", 5000, -2},
    {"a player halfway through", 1200, 2},
    {"a player with everything open", 100000, -1},
};

// Calls f on every object of the tree under `o`, `o` included, in document order.
template <class F>
void ForEachObject(GameObject& o, F&& f) {
    f(o);
    for (GameObject* child : o.children()) ForEachObject(*child, f);
}

// The index of the last level: the longest level list in any scene of the build, less one; -1
// when no scene has one (then progress has no last level to stay within).
int LastLevelIndex(const std::string& contentDir) {
    struct List {
        const char* type;
        const char* field;
    };
    static const List lists[] = {{"GameManager", "levels"},
                                 {"LevelSelectionHandler", "LevelsBtn"},
                                 {"LevelManager", "Levels"}};
    size_t longest = 0;
    WorldOptions options;
    options.contentDir = contentDir;
    World world(std::move(options));
    for (const std::string& scene : world.content().buildScenes()) {
        world.content().LoadScene(world, scene);
        for (GameObject* root : world.roots())
            ForEachObject(*root, [&](GameObject& o) {
                for (const auto& c : o.components())
                    for (const List& l : lists) {
                        const TypeInfo* type = Registry::Get().FindType(l.type);
                        const FieldInfo* field = type ? type->FindField(l.field) : nullptr;
                        if (!field || !c->type().IsA(*type)) continue;
                        Value v = field->write(c.get());
                        if (v.IsArray()) longest = std::max(longest, v.AsArray().size());
                    }
            });
        for (GameObject* root : std::vector<GameObject*>(world.roots())) world.DestroyNow(*root);
    }
    return int(longest) - 1;
}

// Every key the window's default bindings name, once each, in name order.
std::vector<std::string> BoundKeyNames() {
    std::set<std::string> names;
    for (const auto& [action, keys] : PlayerSettings::Defaults().bindings)
        for (Key key : keys) names.insert(std::string(KeyName(key)));
    return {names.begin(), names.end()};
}

// What the runs from one scene reached, for the report.
struct Coverage {
    int runs = 0;
    std::set<std::string> clicked;  // buttons, by path
    std::set<std::string> scenes;   // the scenes the game was in after an event
    int rewards = 0;                // notices of a completed video on show that paid
};

// What the invariants look at, read after every event.
struct Economy {
    int coins = 0;
    std::vector<int> progress;
    bool operator==(const Economy&) const = default;
};

class MonkeyRun {
public:
    MonkeyRun(const MonkeyOptions& options, std::string scene, std::mt19937_64& rng, int lastLevel,
              fs::path file, Coverage& coverage)
        : options_(options),
          scene_(std::move(scene)),
          rng_(rng),
          lastLevel_(lastLevel),
          file_(std::move(file)),
          coverage_(coverage) {}

    // Runs up to `events` events; how many ran, and whether the game quit before the end.
    struct Outcome {
        long events = 0;
        bool quit = false;
        std::string failure;  // empty when every invariant held
    };

    Outcome Run(long events) {
        Outcome outcome;
        ++coverage_.runs;
        script_.open(file_, std::ios::trunc);
        if (!script_) {
            outcome.failure = "cannot write " + file_.string();
            return outcome;
        }
        session_ = NewSession();
        Note("household monkey --seed " + std::to_string(options_.seed) + " --events " +
             std::to_string(options_.events) + " " + ScriptWord(scene_));
        Note("replay: household run --content " + ScriptWord(options_.contentDir) + " " +
             ScriptWord(file_.string()));
        const Profile& profile = kProfiles[Pick(std::size(kProfiles))];
        Note("starting as " + std::string(profile.name));
        if (profile.coins >= 0)
            Emit("pref set int " + kCoins + " " + std::to_string(profile.coins));
        if (profile.progress != -2)
            for (const std::string& key : kProgressKeys)
                Emit("pref set int " + key + " " +
                     std::to_string(profile.progress == -1 ? std::max(lastLevel_, 0)
                                                           : profile.progress));
        seen_ = Read();
        if (!Take("load " + ScriptWord(scene_), outcome)) return outcome;
        while (outcome.events < events && outcome.failure.empty()) {
            if (World().quitRequested) {
                outcome.quit = true;
                break;
            }
            ++outcome.events;
            NextEvent(outcome);
        }
        session_.reset();
        script_.close();
        if (outcome.failure.empty() && !options_.keep) fs::remove(file_);
        return outcome;
    }

private:
    ::World& World() { return session_->world(); }

    std::unique_ptr<ScriptSession> NewSession() {
        RunOptions runOptions;
        runOptions.contentDir = options_.contentDir;
        return std::make_unique<ScriptSession>(faults_, file_.string(), runOptions);
    }

    size_t Pick(size_t n) { return size_t(rng_() % n); }
    template <class T>
    const T& PickOf(const std::vector<T>& v) {
        return v[Pick(v.size())];
    }

    void Note(const std::string& text) { script_ << "# " << text << "\n" << std::flush; }
    void Emit(const std::string& line) {
        script_ << line << "\n" << std::flush;
        lines_.push_back(line);
        lastRefusal_.clear();
        if (session_->Execute(line) == kRunError) lastRefusal_ = line;
    }

    // Runs the lines of one event, then checks the invariants; false when one broke. `notice`:
    // the event is an ad notice that must pay nothing, with the economy before it.
    bool Take(const std::vector<std::string>& lines, Outcome& outcome,
              std::optional<Economy> notice = {}) {
        for (const std::string& line : lines) {
            Emit(line);
            if (!lastRefusal_.empty()) {
                // The runner's own words: "FILE:LINE: error: why".
                std::string why = faults_.str();
                while (!why.empty() && why.back() == '\n') why.pop_back();
                why = why.substr(why.rfind('\n') + 1);
                if (size_t error = why.find("error: "); error != std::string::npos)
                    why = why.substr(error + 7);
                outcome.failure = "the runner refused '" + lastRefusal_ + "': " + why;
                Note("the runner refused the line above: " + why);
                return false;
            }
        }
        outcome.failure = Check(notice);
        coverage_.scenes.insert(World().activeScene());
        return outcome.failure.empty();
    }
    bool Take(const std::string& line, Outcome& outcome) {
        return Take(std::vector<std::string>{line}, outcome);
    }

    Economy Read() { return Read(World()); }
    static Economy Read(::World& world) {
        PrefStore& prefs = world.prefs();
        Economy e;
        e.coins = int(prefs.GetInt(kCoins).value_or(0));
        for (const std::string& key : kProgressKeys)
            e.progress.push_back(int(prefs.GetInt(key).value_or(0)));
        return e;
    }

    // The economy as it would be had the last event's notice never come: the run replayed with
    // the notice left out (its frame kept). The world runs at a fixed step with its store in
    // memory, so a replay is the run itself; the live session is then made again the same way
    // (only one world lives at a time).
    Economy WithoutNotice() {
        std::vector<std::string> without = lines_;
        without.erase(without.end() - 2);
        session_.reset();
        session_ = Replay(without);
        const Economy economy = Read();
        session_.reset();
        session_ = Replay(lines_);
        return economy;
    }
    std::unique_ptr<ScriptSession> Replay(const std::vector<std::string>& lines) {
        std::unique_ptr<ScriptSession> session = NewSession();
        for (const std::string& line : lines) session->Execute(line);
        return session;
    }

    // The first broken invariant, its failing expects written to the script; empty when all
    // hold.
    std::string Check(const std::optional<Economy>& notice) {
        const Economy now = Read();
        std::string failure;
        auto fail = [&](const std::string& what, const std::vector<std::string>& expects) {
            if (!failure.empty()) return;
            failure = what;
            Note("broken: " + what);
            for (const std::string& e : expects) script_ << e << "\n";
            script_ << std::flush;
        };
        if (now.coins < 0)
            fail(kCoins + " went negative (" + std::to_string(now.coins) + ")",
                 {"expect pref int " + kCoins + " >= 0"});
        for (size_t i = 0; i < kProgressKeys.size(); ++i) {
            const std::string& key = kProgressKeys[i];
            if (now.progress[i] < seen_.progress[i])
                fail(key + " went down from " + std::to_string(seen_.progress[i]) + " to " +
                         std::to_string(now.progress[i]),
                     {"expect pref int " + key + " >= " + std::to_string(seen_.progress[i])});
            if (lastLevel_ >= 0 && now.progress[i] > lastLevel_)
                fail(key + " went past the last level " + std::to_string(lastLevel_) + " (" +
                         std::to_string(now.progress[i]) + ")",
                     {"expect pref int " + key + " <= " + std::to_string(lastLevel_)});
        }
        // Something else may pay in the same frame (a purchase's delayed reward): only what the
        // notice itself changed counts.
        if (notice && !(now == *notice)) {
            const Economy without = WithoutNotice();
            if (!(now == without)) {
                std::vector<std::string> expects;
                std::string changes;
                auto compare = [&](const std::string& key, int expected, int actual) {
                    expects.push_back("expect pref int " + key + " == " + std::to_string(expected));
                    if (expected != actual)
                        changes += (changes.empty() ? "" : ", ") + key + " " +
                                   std::to_string(expected) + " -> " + std::to_string(actual);
                };
                compare(kCoins, without.coins, now.coins);
                for (size_t i = 0; i < kProgressKeys.size(); ++i)
                    compare(kProgressKeys[i], without.progress[i], now.progress[i]);
                fail("an ad notice that pays nothing paid (" + changes + ")", expects);
            }
        }
        const auto& log = World().log();
        for (; logSeen_ < log.size(); ++logSeen_) {
            const LogLine& l = log[logSeen_];
            if (l.level != LogLevel::Error) continue;
            // The expect quotes at most a few hundred characters of the line: enough to find it.
            const std::string text = l.text.substr(0, 200);
            const auto before = std::count_if(
                log.begin(), log.begin() + long(logSeen_), [&](const LogLine& earlier) {
                    return earlier.text.find(text) != std::string::npos;
                });
            fail("an error line: " + Printable(l.text),
                 {"expect log count " + ScriptWord(text) + " == " + std::to_string(before)});
        }
        seen_ = now;
        return failure;
    }

    // --- events --------------------------------------------------------------------------

    enum class Kind { Click, Press, Release, Key, Button, Axis, Wait, AdReady, AdFinish };

    // What `press` holds down that is still there to lift.
    std::vector<std::string> Releasable() {
        std::vector<std::string> paths;
        for (const std::string& path : session_->Held()) {
            const GameObject* o = World().FindByPath(path);
            if (o && o->GetComponent<PointerEvents>() &&
                std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        return paths;
    }

    void NextEvent(Outcome& outcome) {
        const std::vector<std::string> clickable = session_->Reachable(PointerUse::Click);
        std::vector<std::string> pressable = session_->Reachable(PointerUse::Press);
        const std::vector<std::string> releasable = Releasable();
        std::erase_if(pressable, [&](const std::string& p) {
            return std::find(releasable.begin(), releasable.end(), p) != releasable.end();
        });
        struct Weighted {
            Kind kind;
            int weight;
        };
        std::vector<Weighted> kinds = {{Kind::Key, 8},   {Kind::Button, 4},  {Kind::Axis, 4},
                                       {Kind::Wait, 25}, {Kind::AdReady, 6}, {Kind::AdFinish, 6}};
        if (!clickable.empty()) kinds.push_back({Kind::Click, 45});
        if (!pressable.empty()) kinds.push_back({Kind::Press, 6});
        if (!releasable.empty()) kinds.push_back({Kind::Release, 6});
        int total = 0;
        for (const Weighted& w : kinds) total += w.weight;
        int roll = int(Pick(size_t(total)));
        Kind kind = kinds.back().kind;
        for (const Weighted& w : kinds) {
            if (roll < w.weight) {
                kind = w.kind;
                break;
            }
            roll -= w.weight;
        }
        switch (kind) {
            case Kind::Click: {
                const std::string& button = PickOf(clickable);
                coverage_.clicked.insert(button);
                Take("click " + ScriptWord(button), outcome);
                return;
            }
            case Kind::Press:
                Take("press " + ScriptWord(PickOf(pressable)), outcome);
                return;
            case Kind::Release:
                Take("release " + ScriptWord(PickOf(releasable)), outcome);
                return;
            case Kind::Key:
                Take(Toggle("key", PickOf(keys_), heldKeys_), outcome);
                return;
            case Kind::Button:
                Take(Toggle("button", PickOf(buttons_), heldButtons_), outcome);
                return;
            case Kind::Axis: {
                // A stick or the mouse: the keys have their own events.
                static const std::vector<std::string> axes = {"Horizontal", "Vertical", "Mouse X",
                                                              "Mouse Y"};
                static const std::vector<std::string> values = {"-1", "-0.5", "0", "0.5", "1"};
                Take("axis " + ScriptWord(PickOf(axes)) + " " + PickOf(values), outcome);
                return;
            }
            case Kind::Wait: {
                static const std::vector<std::string> waits = {
                    "frames 1",    "frames 2",  "frames 5",    "frames 20",
                    "seconds 0.5", "seconds 1", "seconds 2.5", "seconds 6"};
                Take(PickOf(waits), outcome);
                return;
            }
            case Kind::AdReady: {
                static const std::vector<std::string> networks = Words(kAdNetworks);
                static const std::vector<std::string> ads = Words(kAdKinds);
                Take("ads ready " + PickOf(networks) + " " + PickOf(ads) +
                         (Pick(4) == 0 ? " no" : " yes"),
                     outcome);
                return;
            }
            case Kind::AdFinish:
                FinishAd(outcome);
                return;
        }
    }

    // An ad notice and the frame that delivers it. Only a rewarded video completed while on
    // show may pay.
    void FinishAd(Outcome& outcome) {
        static const std::vector<std::string> names = {"interstitial", "rewarded",
                                                       "rewarded-interstitial"};
        const std::string& name = PickOf(names);
        const bool completed = Pick(3) != 0;
        const AdKind kind = *AdKindNamed(name);
        const auto& onShow = World().services().ads.OnShow();
        const bool shown = std::any_of(onShow.begin(), onShow.end(),
                                       [&](const ShownAd& ad) { return ad.kind == kind; });
        const bool mayPay = completed && shown && kind != AdKind::Interstitial;
        const Economy before = Read();
        std::optional<Economy> notice;
        if (!mayPay) notice = before;
        if (Take({"ads finish " + name + (completed ? " completed" : " skipped"), "frames 1"},
                 outcome, notice) &&
            mayPay && !(Read() == before))
            ++coverage_.rewards;
    }

    const MonkeyOptions& options_;
    std::string scene_;
    std::mt19937_64& rng_;
    int lastLevel_;
    fs::path file_;
    Coverage& coverage_;
    std::ofstream script_;
    std::ostringstream faults_;  // what the runner says about refused lines
    std::unique_ptr<ScriptSession> session_;
    std::vector<std::string> lines_;  // every line run so far
    std::string lastRefusal_;
    Economy seen_;
    size_t logSeen_ = 0;
    std::set<std::string> heldKeys_, heldButtons_;
    // The keys the window binds, by name, and the virtual buttons they press.
    const std::vector<std::string> keys_ = BoundKeyNames();
    const std::vector<std::string> buttons_ =
        BoundKeys(PlayerSettings::Defaults().bindings).Buttons();
};

// Whether replaying the script fails as the run did: the runner's exit code (0 means it does
// not reproduce).
int Replay(const fs::path& file, const std::string& contentDir) {
    std::ostringstream ignored;
    RunOptions options;
    options.contentDir = contentDir;
    return ScenarioRunner(ignored).Run({file.string()}, options);
}

}  // namespace

int RunMonkey(const MonkeyOptions& options, std::ostream& out) {
    RegisterAllTypes();
    if (!fs::is_directory(options.contentDir)) {
        out << "monkey: no content folder at " << Quoted(options.contentDir) << "\n";
        return 2;
    }
    std::vector<std::string> scenes = options.scenes;
    {
        ContentLibrary library(options.contentDir);
        if (!library.setupErrors().empty()) {
            out << "monkey: the content folder has faults: "
                << library.setupErrors().front().ToString() << "\n";
            return 2;
        }
        if (scenes.empty()) scenes = library.buildScenes();
        for (const std::string& scene : scenes)
            if (library.BuildIndex(scene) < 0) {
                out << "monkey: " << Quoted(scene) << " is not in the build's scene list\n";
                return 2;
            }
    }
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    const int lastLevel = LastLevelIndex(options.contentDir);
    const auto started = std::chrono::steady_clock::now();
    long total = 0;
    int failures = 0;
    for (const std::string& scene : scenes) {
        std::mt19937_64 rng(options.seed ^ StableHash(scene));
        Coverage coverage;
        long left = options.events, ran = 0;
        std::string broken;
        while (left > 0 && broken.empty()) {
            const int part = coverage.runs + 1;
            const std::string name = "monkey-" + std::to_string(options.seed) + "-" + scene +
                                     (part > 1 ? "-" + std::to_string(part) : "") + ".scenario";
            const fs::path file = fs::path(options.outDir) / name;
            MonkeyRun::Outcome outcome =
                MonkeyRun(options, scene, rng, lastLevel, file, coverage).Run(left);
            ran += outcome.events;
            left -= std::max(outcome.events, 1L);
            if (!outcome.failure.empty()) {
                const int replayed = Replay(file, options.contentDir);
                broken = "broken after " + std::to_string(outcome.events) + " events of run " +
                         std::to_string(part) + ": " + outcome.failure +
                         "\n  reproduction: " + file.string() +
                         (replayed != 0 ? " (replayed: fails the same way, exit " +
                                              std::to_string(replayed) + ")"
                                        : " (replayed: passes; the fault hangs on more than the "
                                          "script)");
            } else if (!outcome.quit) {
                break;
            }
        }
        total += ran;
        failures += !broken.empty();
        std::string reached;
        for (const std::string& s : coverage.scenes) reached += (reached.empty() ? "" : ", ") + s;
        out << "monkey: " << scene << ": " << ran << " events in " << coverage.runs
            << (coverage.runs == 1 ? " run" : " runs (the game quit)") << ", "
            << coverage.clicked.size() << " buttons clicked, " << coverage.rewards
            << " rewards paid, scenes reached: " << (reached.empty() ? "none" : reached) << "; "
            << (broken.empty() ? "every invariant held" : broken) << "\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "monkey: " << scenes.size() << " scenes, " << total << " events in "
        << Value(std::round(seconds * 10) / 10).ToText() << " s, seed " << options.seed << ", "
        << failures << (failures == 1 ? " failure" : " failures") << "\n";
    return failures > 0 ? kRunExpectFailed : kRunPassed;
}
