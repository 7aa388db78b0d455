#pragma once
// `household monkey`: random input over the shipped scenes with the game's invariants checked
// after every event.
//
// Each scene of the build (or each one named) starts a run in a new world with an empty store,
// one of a few stored states a player could have (new, some coins, halfway, everything open),
// and `load SCENE`. Then, event by event, the monkey picks at random among what a player could
// do at that moment: click a button that a pointer at its centre reaches (live, interactable, on
// screen and on top there, as `click` demands), press such a pointer target or release one it
// holds, hold or let go of a key the window binds or a virtual button, tilt a stick or move the
// mouse (an axis), wait some frames or
// seconds, or have the simulated ad service make an ad ready or finish one (completed or
// skipped, whether one is on show or not, as late and repeated notices from a network do).
// Every event is a line of the scenario language and runs through the scenario runner, so a run
// is a script. After every event it checks:
//
//   - "Coins" is never negative;
//   - the stored progress ("FPSCompletedLevels", "TPSCompletedLevels", "ZombieCompletedLevels")
//     never goes down and never past the last level (the longest level list of the build's
//     scenes, less one);
//   - an ad notice pays only for a rewarded video completed while on show: a skipped video,
//     and a completion with none of that kind on show (a late or repeated notice), leave the
//     coins and the progress as they were over the frame that delivers the notice;
//   - the log has no error line;
//   - the runner took the event (a refusal is a fault of the monkey or of the runner).
//
// A run writes its events to OUT/monkey-SEED-SCENE.scenario as it goes (so a crash leaves the
// events up to it there) and removes the file when the run ends well. On a broken invariant it
// adds the `expect` lines that fail with it, replays the file with `household run` to confirm
// that it fails the same way, and goes on to the next scene. Same seed, same events: the choice
// of events depends only on the seed, the scene's name and the world, which runs at the fixed
// frame step. A run that the game ends (its Quit button) starts again with the events left, in
// a file of its own (-2, -3, ...).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct MonkeyOptions {
    std::string contentDir = "content";
    long events = 1000;               // per scene
    uint64_t seed = 1;                //
    std::vector<std::string> scenes;  // empty: every scene of the build
    std::string outDir = ".";         // where reproductions are written
    bool keep = false;                // keep every run's script, not only those that failed
};

// Prints a line per scene (events, runs, buttons clicked, rewards paid, scenes reached, and what
// broke) and a summary. 0 when every invariant held in every run; 3 when one broke (each
// failure's reproduction written and named), as a failed expect exits `household run`; 2 when
// the monkey could not start (no such content folder or scene).
int RunMonkey(const MonkeyOptions& options, std::ostream& out);
