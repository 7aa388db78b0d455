#pragma once
// `household play --record FILE`: the session written as a scenario script that `household run`
// replays headless to the same state. The script holds what the world was given, frame by frame:
// the held axes and buttons as they change (`axis`, `button`), the widgets clicked and pressed
// (`click`, `press`, `release`, by path, through the one pointer path a script's clicks take),
// what the simulated ad networks were told (`ads ready`, `ads finish`) and the `frames` between
// them, after a `load` of the first scene. It ends with `expect` lines for the state the session
// ended in: the scene, the coins and progress kept in the store, the player's position. A
// recorded session steps the world by its fixed frame step once per shown frame, so the replay's
// frames are the session's time.

#include <iosfwd>
#include <string>

#include "engine/InputState.h"

class World;

class SessionRecorder {
public:
    // Writes to `out`, flushed at every line, so a session that crashes leaves what it did.
    explicit SessionRecorder(std::ostream& out);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // The comment lines at the top, then listens to the pointer and to the ads of `world`.
    void Begin(World& world, const std::string& about);
    // After each frame of the window or the runner; one the world did not step in counts none.
    void AfterFrame(World& world);
    // The frames still unwritten and the expects of the state `world` is in; stops listening.
    void End(World& world);

private:
    void Line(const std::string& text);
    void Flush();

    std::ostream& out_;
    World* world_ = nullptr;
    bool loaded_ = false;
    long pending_ = 0;    // frames run since the last line
    long lastFrame_ = 0;  // the world's frame count at the last AfterFrame
    InputState last_;     // the input the last written lines gave
};
