#pragma once
// Picks what the player is shown as the way to go: every frame of play it gives the marker
// system beside it, as its target, the nearest navigation marker of the running level whose
// thing can be done now, and no target while the objective text waits for confirmation, while
// a cutscene holds the player's controls or when the level is over.
//
// A marker's thing can be done now when its object is active, the marker guides and:
//   - the object has colliders: at least one of them is enabled (a used point switches its
//     own off);
//   - a placement point: the player holds an object that fills one of its free slots;
//   - a pickable of the task controller: the player can carry and has free hands;
//   - the fridge note ("Code"): it has not been read yet (its second child is hidden);
//   - a cooking station: its task button is still there.
//
// A door's marker (one on a door trigger) is never that target itself: it takes the target's
// place while its doors are shut and its doorway stands between the player and the target, so
// the way shown leads through the door and, once it is open, on to the target.
//
// The target's highlight is shown, and hidden again once it is no longer the target; `arrow`
// stands at the feet of a player on foot pointing at the target, and is hidden while there is
// none (and in a car or the first-person view).

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Direction_Arroq;
class NavigationMarker;
class NavigationMarkerSystem;
class Registry;

class ObjectiveGuide : public Behaviour {
public:
    // Empty: the system on this object.
    Ref<NavigationMarkerSystem> markerSystem;
    Ref<Direction_Arroq> arrow;

    void Awake() override;
    void Update() override;

    static void Register(Registry& r);

private:
    NavigationMarker* PickTarget() const;
    void ShowArrow(const NavigationMarker* target);

    Ref<GameObject> shownHighlight_;
};
