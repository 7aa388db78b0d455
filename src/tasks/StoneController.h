#pragma once
// A placement point: slot objects, each a copy of a hand object as it looks when put down, all
// hidden when the level starts. While a character that can carry stands in the point's volume
// the drop button shows; each press puts the held object into the first free slot of its name.
// When every slot is filled the current objective completes through the character's controller.
//
// Slots go from free to occupied and never back. `counter` returns to 0 at the moment the last
// slot fills, and the objective is signalled 0.1 s later if the player is still inside.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Collider;
class Registry;

class StoneController : public Behaviour {
public:
    // The most recently created point; the drop button acts on it.
    static inline Ref<StoneController> instance;

    // Each slot's name equals the name of the hand object that fills it.
    std::vector<Ref<GameObject>> objectsToPlace;
    // One flag per slot, made anew (all false) when the point first becomes active.
    std::vector<bool> isOccupied;
    Ref<GameObject> UnlockedObject;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The drop button: one press places one held object, or changes nothing.
    void CheckForObject();
    void CheckForTask();
    void CheckIfAllObjectsPlaced();
    void UnlockHiddenObject();

    static void Register(Registry& r);

private:
    // The slots that are set; an empty entry of objectsToPlace is left out.
    int SlotCount() const;
    const std::vector<bool>& occupied() const { return isOccupied; }
    Ref<GameObject> player() const { return currentPlayer; }
    int placed() const { return counter; }

    Ref<GameObject> currentPlayer;
    int counter = 0;
};
