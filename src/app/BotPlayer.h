#pragma once
// One level played by the autoplay bot, a frame at a time, from what the screen shows. Each
// frame it does the first of these that applies:
//
//   the completion panel (Next beside Restart) ends the level; a lost one (Restart alone) too
//   OK on an objective text (read first: its words name what to look for), Later on a rating
//   request, Skip on a cutscene, Next in a conversation
//   a keypad: the number written in the scene, key by key, then Enter
//   a task's hold control (the grill) held while it shows
//   an action the screen offers (Pick, Use, Drop, Door, Shower), once until it goes away
//   first person: the nearest zombie standing, aimed at and shot as the combat profile allows
//   walking, driving or walking in first person to the target the marker shows, or else to
//   something named in the objective text, along a path planned round solid walls; in first
//   person with nowhere to go, turning slowly to look round
//
// Its inputs are a player's: the movement and look axes, keys through the window's bindings,
// and clicks and presses at a control's centre on the screen, through the same hit path as a
// mouse.

#include <iosfwd>
#include <memory>
#include <string>

struct CombatProfile;
class UiLayout;
struct UiRect;

class BotPlayer {
public:
    // `trace`, when given, gets a line for each press, objective, button change and place
    // reached.
    BotPlayer(const CombatProfile& profile, std::ostream* trace);
    ~BotPlayer();
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    enum class Outcome { Playing, Completed, Failed };
    // One frame of play on `screen` laid out as `layout`, after the world's own frame.
    Outcome Frame(float dt, const UiLayout& layout, const UiRect& screen);

    // Why the bot is not getting on, for the report; empty when it is.
    const std::string& stuck() const;
    // The last objective text it read.
    const std::string& objective() const;
    // Inputs used so far: stick movements, key presses and pointer presses; and of them the
    // pointer presses.
    int inputs() const;
    int presses() const;

private:
    class Play;
    std::unique_ptr<Play> play_;
};
