/*
 * Runs the game in a window, either for a player or for a script, and can record the session. Play
 * checks the folder, opens the recording and the window, then takes one of two routes:
 * PlayInteractive owns its World and loops over frames, while a script goes to ScenarioRunner,
 * which drives the same window through WindowHost. Both routes call the recorder in the same
 * order: Begin before the first frame, AfterFrame after each one, and End last. Setup failures are
 * logged and return 2.
 */
#include "play/Play.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/CrashReport.h"
#include "app/Logging.h"
#include "app/Runner.h"
#include "app/ScriptLine.h"
#include "app/SessionRecorder.h"
#include "engine/Content.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "frontend/PlaySession.h"
#include "player/PlayerSettings.h"

namespace {

// Runs a script's frames in the window.
class WindowHost : public ScriptHost {
public:
    // Keeps a reference to the window and a bare pointer to the recorder, so both must outlive the
    // host. A null recorder means that nothing is recorded.
    WindowHost(PlaySession& window, long frameLimit, SessionRecorder* recorder, std::string about)
        : window_(window), frameLimit_(frameLimit), recorder_(recorder), about_(std::move(about)) {}

    void Prepare(WorldOptions& options) override { window_.Prepare(options); }

    // The checks come before the frame: with a limit of 3, three frames run and the fourth call
    // throws. A limit of 0 means none. Throwing ScriptError is how a closed window or a spent
    // limit interrupts the script.
    void Frame(World& world) override {
        if (window_.closed()) throw ScriptError("the window was closed");
        if (frameLimit_ > 0 && frames_ >= frameLimit_)
            throw ScriptError("stopped after " + std::to_string(frameLimit_) +
                              " frames (--frames)");
        // The recorder needs a world to begin with, and this is the first place the host sees one
        // about to run a frame.
        if (recorder_ && !begun_) {
            recorder_->Begin(world, about_);
            begun_ = true;
        }
        window_.Frame(world);
        ++frames_;
        if (recorder_) recorder_->AfterFrame(world);
    }

    // A script may end before its first frame; the recorder was then never begun and must not be
    // ended.
    void Finished(World& world) override {
        if (recorder_ && begun_) recorder_->End(world);
    }

    void RunSeconds(World& world, double seconds) override {
        // The small tolerance absorbs rounding in the summed frame times: if they reach
        // 0.9999999999 of a 1 second wait, the loop stops instead of running one frame too many.
        // Going through Frame keeps the limit, the closed check and the recorder in force.
        double end = world.unscaledTime() + seconds;
        while (world.unscaledTime() + 1e-9 < end) Frame(world);
    }

    // False tells the caller that the command isn't one of the host's; a screenshot that goes
    // wrong throws instead.
    bool Command(World& world, const Line& line) override {
        if (line[0] != "screenshot") return false;
        if (line.size() != 2) throw ScriptError("usage: screenshot FILE");
        std::string problem;
        if (!window_.SaveScreenshot(world, line[1], problem)) throw ScriptError(problem);
        return true;
    }

    std::optional<Value> Query(World& world, const Line& line, size_t first, size_t last) override {
        // The query is the two words from `first` up to but not including `last`: a path, then
        // "screen.rect". Anything else gives nullopt, meaning not handled here. The sides are
        // rounded, so 10.4 is answered as 10.
        if (last - first != 2 || line[first + 1] != "screen.rect") return std::nullopt;
        GameObject* o = world.FindByPath(line[first]);
        if (!o) throw ScriptError("no object at " + Quoted(line[first]));
        std::optional<UiRect> r = window_.ScreenRect(*o);
        if (!r) throw ScriptError(line[first] + " is not under a Canvas");
        return Value(Value::Array{Value(std::round(r->x)), Value(std::round(r->y)),
                                  Value(std::round(r->w)), Value(std::round(r->h))});
    }

    const UiLayout* Layout(World& world, UiRect& screen) override {
        screen = window_.screenArea();
        return &window_.LayOut(world);
    }

private:
    PlaySession& window_;
    long frameLimit_;
    long frames_ = 0;
    SessionRecorder* recorder_;
    std::string about_;
    bool begun_ = false;
};

std::string Fixed(double v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << v;
    return s.str();
}

void PrintStats(const FrameStats& s, std::ostream& out) {
    out << "stats: frames=" << s.frames << " mean_ms=" << Fixed(s.meanMs)
        << " p99_ms=" << Fixed(s.p99Ms) << " logic_ms=" << Fixed(s.logicMs)
        << " render_ms=" << Fixed(s.renderMs) << " draws=" << Fixed(s.draws) << "\n";
}

// The comment a recording starts with.
std::string AboutRecording(const PlayOptions& options, const PlaySession& window) {
    // Uses the size the window really has, not the one in the options, so that the replay command
    // repeats the layout that was recorded. This is why it can be called only once the window is
    // open.
    const int w = int(window.size().x), h = int(window.size().y);
    return "A session of " + BuildId() + " in a " + std::to_string(w) + "x" + std::to_string(h) +
           " window" + (options.script.empty() ? "" : ", scripted by " + options.script) + ", " +
           (options.fresh ? "from an empty store" : "on the player's store") +
           ".\nEvery world's random numbers start from the same seed; each frame is 1/60 s.\n" +
           "Replay: household run --size " + std::to_string(w) + "x" + std::to_string(h) + " " +
           options.record;
}

int PlayInteractive(const PlayOptions& options, PlaySession& window, spdlog::logger& log,
                    SessionRecorder* recorder) {
    WorldOptions wo;
    wo.contentDir = options.contentDir;
    auto warn = [&log](const std::string& m) { log.warn(m); };
    if (options.fresh) {
        wo.prefs = PrefStore::OpenInMemory();
    } else {
        std::string file = options.prefsFile;
        // Without a named file the store goes in the data folder, made first if need be. The error
        // code keeps a failure there from throwing; PrefStore::Open gets the path either way.
        if (file.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(DataFolder(), ec);
            file = (DataFolder() / "prefs.sqlite").string();
        }
        wo.prefs = PrefStore::Open(file, warn);
    }
    wo.echo = [&log](const LogLine& l) { log.log(LevelOf(l.level), l.text); };
    // Prepare has to finish with the options before they are moved into the World. The callbacks
    // in them hold `log` by reference, so it must outlive the world.
    window.Prepare(wo);
    World world(std::move(wo));
    if (!world.content().setupErrors().empty()) {
        log.error("the content folder " + Quoted(options.contentDir) + " has faults (above)");
        return 2;
    }
    if (!world.RequestLoad(0)) {
        log.error("the build's scene list is empty");
        return 2;
    }
    // Begins only after the checks that can return early, so that each Begin is matched by the End
    // below.
    if (recorder) recorder->Begin(world, AboutRecording(options, window));
    for (long n = 0; !window.closed() && !world.quitRequested; ++n) {
        // `n` counts finished frames: with a limit of 3, frames 0, 1 and 2 run. Unlike in
        // WindowHost, reaching the limit is a normal end and returns 0.
        if (options.frames > 0 && n >= options.frames) break;
        window.Frame(world);
        if (recorder) recorder->AfterFrame(world);
    }
    if (recorder) recorder->End(world);
    return 0;
}

}  // namespace

int Play(const PlayOptions& options, spdlog::logger& log, std::ostream& out) {
    // Comes before the recording is opened, so a mistyped folder doesn't empty an existing
    // recording file.
    if (!std::filesystem::is_directory(options.contentDir)) {
        log.error("no content folder at " + Quoted(options.contentDir));
        return 2;
    }
    PlaySessionOptions wo;
    wo.window.width = options.width;
    wo.window.height = options.height;
    wo.window.fullscreen = options.fullscreen;
    wo.contentDir = options.contentDir;
    wo.stats = options.stats;
    // A script takes the player's place, so the session has a player only without one. Recording
    // fixes the time step, which the note at the head of the recording relies on when it gives
    // each frame as 1/60 s.
    wo.player = options.script.empty();
    wo.fixedStep = !options.record.empty();
    // Declared before the recorder that writes to it, and so destroyed after it.
    std::ofstream recording;
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.record.empty()) {
        recording.open(options.record, std::ios::binary | std::ios::trunc);
        if (!recording) {
            log.error("cannot write the recording " + Quoted(options.record));
            return 2;
        }
        recorder = std::make_unique<SessionRecorder>(recording);
    }
    std::unique_ptr<PlaySession> window;
    try {
        window = std::make_unique<PlaySession>(
            wo, [&log](LogLevel level, const std::string& line) { log.log(LevelOf(level), line); });
    } catch (const std::exception& e) {
        log.error(e.what());
        return 2;
    }
    if (recorder) {
        std::error_code ec;
        // The full path still points to the recording if the working folder changes. If it can't
        // be worked out, the path is used as given.
        std::filesystem::path whole = std::filesystem::absolute(options.record, ec);
        SetCrashRecording(ec ? options.record : whole.string());
        log.info("recording the session to " + options.record);
    }
    int result = 0;
    if (options.script.empty()) {
        result = PlayInteractive(options, *window, log, recorder.get());
    } else {
        WindowHost host(*window, options.frames, recorder.get(),
                        recorder ? AboutRecording(options, *window) : std::string());
        RunOptions ro;
        ro.contentDir = options.contentDir;
        ro.prefsFile = options.prefsFile;
        ro.host = &host;
        ro.debugLog = options.debugLog;
        result = ScenarioRunner(out).Run({options.script}, ro);
    }
    if (recorder) SetCrashRecording("");
    if (options.stats) PrintStats(window->stats(), out);
    return result;
}
