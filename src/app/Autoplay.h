#pragma once
// `household autoplay`: a bot that plays shipped levels from their objective text to their
// completion panel with a player's inputs alone (the movement and look axes, keys through the
// window's bindings, presses of the controls on the screen), steering by what the screen shows:
// the navigation markers, the names written in the world, the buttons and their captions. It
// never reads or writes the game's own state.
//
// It prints one line per level (simulated time is the world's unscaled time from the scene's
// load; inputs count stick movements, key presses and pointer presses):
//   story/Level1: completed in 24.3 s of play, 23 inputs (10 presses), 13 ms wall
//   story/Level2: NOT FINISHED after 600.0 s of play (no way on at "..."), ...
// Exit codes: 0 every level finished, 3 one was not, 2 a bad level name, profile or content
// (1 is left to the sanitizers, as with `household run`).

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/UiLayout.h"

class World;
struct WorldOptions;

// A screen the levels are played on, in place of the headless one: a window, which the window's
// own binary (household-play) opens.
class LevelScreen {
public:
    virtual ~LevelScreen() = default;
    // Before each level's world is made.
    virtual void Prepare(WorldOptions& options) = 0;
    // One frame: the world stepped by the time it took.
    virtual void Frame(World& world) = 0;
    // The player closed it.
    virtual bool closed() const = 0;
    // The part of the screen the canvases fill, and their widgets laid out in it.
    virtual UiRect screenArea() const = 0;
    virtual const UiLayout& LayOut(World& world) = 0;
};

struct AutoplayOptions {
    std::string contentDir = "content";
    bool window = false;               // play visibly, at the display's pace
    std::string profile;               // combat profile; empty: the default one
    std::vector<std::string> levels;   // "story/Level1", ...; empty: every shipped level
    double longestLevelSeconds = 600;  // simulated seconds before a level counts as unfinished
    bool trace = false;                // a line for each press, objective and place reached
    // Opens the screen `window` asks for; throws std::exception when none can be opened.
    std::function<std::unique_ptr<LevelScreen>()> openWindow;
};

int Autoplay(const AutoplayOptions& options, std::ostream& out);
