#pragma once
// `household play`: the game in a window, from build position 0, or a scenario script played
// in the window (time at the display's pace; the session ends with the script and exits with
// the runner's codes). A script in the window also has
//   screenshot FILE      a PNG of the window as it stands
//   PATH screen.rect     a UI element's rectangle in window pixels, [x, y, w, h], top left
// and `--stats` ends with the line
//   stats: frames=N mean_ms=X p99_ms=Y logic_ms=A render_ms=B draws=D
// over the frames that loaded no scene: mean and 99th percentile of the whole frame, the means
// of stepping the world (input included) and of drawing and showing it, and draw calls.
// `--record FILE` writes the session as a script `household run` replays (SessionRecorder); the
// world then steps 1/60 s each shown frame.

#include <string>

struct PlayOptions {
    std::string contentDir;     // found beside the executable when empty
    std::string prefsFile;      // empty: the player's own store under $XDG_DATA_HOME/household
    bool fresh = false;         // an empty store in memory
    std::string script;         // empty: a person plays
    int width = 0, height = 0;  // 0: the player's settings
    bool fullscreen = false;
    long frames = 0;  // > 0: quit after that many frames
    bool stats = false;
    bool debugLog = false;  // print the log's debug lines too
    std::string record;     // non-empty: the session written there as a script (SessionRecorder)
};
