/*
 * Adapts a PlaySession to the LevelScreen interface by passing each call straight through, so the
 * session holds all the state.
 */
#include "play/AutoplayWindow.h"

#include <ostream>

#include "frontend/PlaySession.h"

namespace {

class AutoplayWindow : public LevelScreen {
public:
    // The log callback keeps a reference to `out`, so the stream must outlive the window.
    AutoplayWindow(const std::string& contentDir, std::ostream& out)
        : session_(Options(contentDir),
                   [&out](LogLevel, const std::string& line) { out << line << "\n"; }) {}

    void Prepare(WorldOptions& options) override { session_.Prepare(options); }
    void Frame(World& world) override { session_.Frame(world); }
    bool closed() const override { return session_.closed(); }
    UiRect screenArea() const override { return session_.screenArea(); }
    const UiLayout& LayOut(World& world) override { return session_.LayOut(world); }

private:
    // Static because it runs while `session_` is still being constructed, before there is a
    // complete object to use.
    static PlaySessionOptions Options(const std::string& contentDir) {
        PlaySessionOptions options;
        options.contentDir = contentDir;
        options.player = false;
        return options;
    }

    PlaySession session_;
};

}  // namespace

std::unique_ptr<LevelScreen> OpenAutoplayWindow(const std::string& contentDir, std::ostream& out) {
    return std::make_unique<AutoplayWindow>(contentDir, out);
}
