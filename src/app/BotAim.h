#pragma once
// How the autoplay bot aims and fires, as a person with a mouse would: it notices a new target
// only after its reaction time, turns the view toward it at the look axis it can push, holds
// the cross-hair there until the aim has settled, and pulls the trigger. A profile sets these
// human limits; its hit rate is the share of shots released on target, the others going off
// a few degrees wide.
//
//   reactionSeconds  from a target coming into view to the first turn toward it
//   settleSeconds    cross-hair held within tolerance before a shot
//   toleranceDegrees how near the cross-hair must be to count as on target
//   turnShare        share of the remaining angle turned each frame (a hand slowing as it
//                    nears the target), at most the full look axis
//   hitRate          0..1, share of shots released on target
//   shotInterval     seconds between pulls of the trigger
//   aimsAtHeads      the first shot at an enemy goes for its head, the rest for the chest;
//                    without it every shot goes for the chest
//
//   steady   quick and sure: every shot on target, at the head
//   novice   a newcomer: 0.4 s to react to each new target, 0.3 s to settle the aim, six shots
//            in ten on target (the others 4 degrees wide, a miss at 15 m), at the chest
//   idle     never reacts, so never fires: a level must beat it

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Math.h"

struct CombatProfile {
    std::string name;
    float reactionSeconds = 0.25f;
    float settleSeconds = 0.1f;
    float toleranceDegrees = 1.5f;
    float turnShare = 0.5f;
    float hitRate = 1;
    float shotInterval = 0.35f;
    bool aimsAtHeads = true;
};

// The profiles `--profile` names; the first is the default.
const std::vector<CombatProfile>& CombatProfiles();
// Null when no profile has that name.
const CombatProfile* FindCombatProfile(const std::string& name);

class BotAim {
public:
    explicit BotAim(CombatProfile profile, unsigned seed = 1);

    struct Hands {
        float lookX = 0, lookY = 0;  // the look axes to hold this frame
        bool fire = false;           // the trigger down this frame
    };
    // One frame: `target` is the point aimed at (none when nothing is in view), `forward` the
    // view's direction from `eye`, `lookSpeed` the degrees per second of a full look axis.
    Hands Frame(const std::optional<Vector3>& target, const Vector3& eye, const Vector3& forward,
                float lookSpeed, float dt);

private:
    CombatProfile profile_;
    std::mt19937 random_;
    std::optional<Vector3> last_;  // the target being tracked
    float seen_ = 0;               // seconds since it came into view
    float settled_ = 0;            // seconds on target
    float sinceShot_ = 1e9f;
    Vector2 miss_{0, 0};  // degrees off for the shot being lined up
};
