#pragma once
// The player's side of the story mode's tasks, on every playable character object (on foot and
// the cars). As the character's collider enters and leaves the marked points of a level it
// offers the use button, plays the task animation when the player presses it, puts the task's
// object into the hands and reports finished tasks to the level controller, or finished levels
// to the gameplay manager.
//
//   entering   CameraFarChange, ParkingTrigger, TaskPoint, WaterOn, Pickable (tag), ClosePoint,
//              TalkingPoint, DestinationPoint, CodeMachine / Code
//   leaving    ZooSoundOnOff, CameraFarChange, then one of Pickable (tag), WaterOn, ClosePoint
//              (tag), Code; then CodeMachine
//   use        CallForPickUp acts on tempObject: water, pickable, close point, keypad, code
//
// Its state is (tempObject, objectInHand, ispick): idle, offered (a point waits in tempObject
// behind the use button), in task (the task routine runs, buttons hidden, body kinematic),
// carrying (objectInHand set; ispick stays true until a placement point takes the object).

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Registry;

// The task animation a task point asks for; each names the animator bool it sets, except
// none and Talking, which set nothing.
enum class AnimTypeToPlay {
    none = 0,
    TaskUp = 1,
    TaskDown = 2,
    Carry = 3,
    Talking = 4,
    PickFruit = 5,
    PickUp_1 = 6,
};

// The object a task puts into the character's hands.
enum class PickableObjectType {
    none = 0,
    breakFast = 1,
    gold = 2,
    briefcase = 3,
    babiesdirty = 4,
    babiesclean = 5,
    toyPlane = 6,
    basketBall = 7,
    burgerTray = 8,
    soappickup = 9,
    toys = 10,
    milk = 11,
    carton = 12,
    Bear_toy = 13,
    Plane_toy = 14,
    Bus_toy = 15,
    toy4 = 16,
};

class CustomCharacterController : public Behaviour {
public:
    // The most recently created controller.
    static inline Ref<CustomCharacterController> instance;
    // A pickable has been offered and not yet released; blocks offering a second one. Shared by
    // every controller.
    static inline bool ispick = false;

    // This character may pick objects up and take the carry pose.
    bool canCarry = false;
    // The carry animation also shows and hides the held object.
    bool haveObjectinHand = false;
    // The hand object held now; empty while the hands are free.
    Ref<GameObject> objectInHand;
    // The hand objects, inactive until their object is given.
    Ref<GameObject> goldBar;
    Ref<GameObject> briefCase;
    Ref<GameObject> babiesdirty;
    Ref<GameObject> babiesclean;
    Ref<GameObject> breakFast;
    Ref<GameObject> toyPlane;
    Ref<GameObject> basketBall;
    Ref<GameObject> burgerTray;
    Ref<GameObject> soappickup;
    Ref<GameObject> toys;
    Ref<GameObject> milk;
    Ref<GameObject> carton;
    // The point the use button will act on; empty when nothing is pending.
    Ref<GameObject> tempObject;
    Ref<GameObject> ZooSound;
    Ref<GameObject> Bear_toy;
    Ref<GameObject> Plane_toy;
    Ref<GameObject> Bus_toy;
    // Shown while the water runs.
    Ref<GameObject> nullWater;
    // Shown when the water is turned on, and left on.
    Ref<GameObject> waterSurface;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The use button was pressed: acts on tempObject; nothing when it is empty.
    void CallForPickUp();
    // The task routine for a point whose water has run; the trigger itself is not read.
    void StartEvent(Transform* trigger, Transform* lookAt, int animLayer, AnimTypeToPlay animType,
                    float aimDuration, bool updateNextTask);
    Routine TASKEventENUM(Transform* lookAtPoint, int animLayer, AnimTypeToPlay animType,
                          float aimDuration, bool updateNextTask);
    // Removes tempObject from the world and gives its object to the hands.
    void CheckForObjectToEnable();
    // Sets the animator bool of `animType` on the character's animator.
    void PlayAnimation(bool val, AnimTypeToPlay animType);
    // The carry pose, for a character that can carry.
    void CarryingActive(bool val);
    // Completes the current objective in a task-based level; elsewhere a finished task ends
    // the level 2 s later. Nothing without a gameplay manager.
    void CheckForNextTask();
    void CallForLevelComplete();
    // Opens the current objective's keypad panel.
    void CodeEnteringEnable();
    Routine Wait();
    Routine WaterWait();

    // The hand object field a task's object goes to; nullptr for none and toy4.
    Ref<GameObject>* HandObjectFor(PickableObjectType type);

    static void Register(Registry& r);

private:
    void ShowUseButton(bool val) const;
    bool GetIspick() const { return ispick; }
    void SetIspick(bool value) { ispick = value; }
};
