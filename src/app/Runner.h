#pragma once
// The headless scenario runner behind `household run`: each script drives a new world through
// its commands (load, frames, click, set, call, expect, ...) and the runner prints the world's
// log, every `print` and every failed `expect` to one stream.
//
// Exit codes (RunResult): 0 when every expect held; 2 on a script or content error (the script
// stops at that line); 3 when an expect failed (the script goes on after it). The runner itself
// never exits with 1: that is what a fault caught by the address or undefined-behaviour
// sanitizer exits with, so a crash is never read as a failed check. A script is read up to
// 16 MB, and a line holds up to 64 KiB; past either it is a script error.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"

class PrefStore;
class UiLayout;
enum class PointerUse;
class World;
struct UiRect;
struct Line;
struct WorldOptions;

// What runs the script's frames. Without a host the runner steps the world at the fixed frame
// step; the window's play session steps it at the display's pace, draws every frame and adds
// its own commands and queries.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Before the script's world is made.
    virtual void Prepare(WorldOptions&) {}
    // One frame.
    virtual void Frame(World& world) = 0;
    // Frames until `seconds` of unscaled time have passed.
    virtual void RunSeconds(World& world, double seconds) = 0;
    // A command the runner does not know: false when the host does not know it either. Throws
    // ScriptError on a fault.
    virtual bool Command(World&, const Line&) { return false; }
    // A query the runner does not know (the words first..last-1); empty when not the host's.
    virtual std::optional<Value> Query(World&, const Line&, size_t, size_t) { return {}; }
    // The widgets as the host shows them now, laid out in `screen`; null when the host shows
    // none (then the runner lays them out itself).
    virtual const UiLayout* Layout(World&, UiRect& /*screen*/) { return nullptr; }
    // After the script's last line, its world still standing.
    virtual void Finished(World&) {}
};

namespace spdlog {
class logger;
}

struct RunOptions {
    std::string contentDir = "content";  // empty: no content, for scripts that load nothing
    std::string prefsFile;               // empty: every script starts with an empty store
    double fps = 60;                     // frames per second of the fixed frame step
    ScriptHost* host = nullptr;          // null: headless, at the fixed frame step
    // The screen headless clicks aim at; 0x0: each canvas's reference resolution.
    int width = 0, height = 0;
    bool debugLog = false;  // print the log's debug lines too
};

class ScenarioRunner {
public:
    // Everything the runner prints goes to `out`.
    explicit ScenarioRunner(std::ostream& out);
    ~ScenarioRunner();

    // Runs the script files in order, each in a new world. A preference file is opened once and
    // shared by all of them. The worst outcome of the scripts: an error outranks a failed
    // expect, which outranks a pass.
    int Run(const std::vector<std::string>& scripts, const RunOptions& options);
    // Runs one script given as text; `file` names it in messages. `prefs` is shared with the
    // caller when given, else the options decide.
    int RunText(std::string_view text, std::string_view file, const RunOptions& options,
                std::shared_ptr<PrefStore> prefs = {});

private:
    std::shared_ptr<PrefStore> OpenPrefs(const RunOptions& options);

    std::ostream& out_;
    std::shared_ptr<spdlog::logger> log_;
};

// A script fed one line at a time to one world with an empty preference store in memory, for
// programs that choose each line from what the world shows. Each line runs exactly as it would
// in a script given to `household run`; faults and failed expects are printed to `out` (the
// world's log is not: read it from world()).
class ScriptSession {
public:
    // Throws ScriptError when the content folder has faults.
    ScriptSession(std::ostream& out, std::string file, const RunOptions& options);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Runs one line: kRunError when it stopped the script (the session must not go on),
    // kRunExpectFailed once any expect of the session has failed, else kRunPassed.
    int Execute(std::string_view line);
    World& world();
    // The live objects with a Button (Click) or PointerEvents (Press) that `click` or `press`
    // would reach now, by path in document order.
    std::vector<std::string> Reachable(PointerUse use);
    // What `press` has put down and `release` not yet lifted, by path.
    const std::vector<std::string>& Held() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Exit codes of a script run (1 is left to the sanitizers' fault reports).
enum RunResult { kRunPassed = 0, kRunError = 2, kRunExpectFailed = 3 };

// The largest script the runner reads, and the longest line in it.
constexpr size_t kMaxScriptBytes = size_t(16) * 1024 * 1024;
constexpr size_t kMaxLineBytes = size_t(64) * 1024;
