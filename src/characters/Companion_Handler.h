#pragma once
// A companion that walks to its target with its own camera on while it walks. Companions stand
// still until something starts them (StartWalking, from a scene binding); once on the target a
// companion stays there in its walking pose.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class Companion_Handler : public Behaviour {
public:
    // The most recently created companion.
    static inline Ref<Companion_Handler> instace;
    // Whether companions walk; cleared when a companion is first active.
    static inline bool IsMove = false;

    Ref<GameObject> target;
    // World units per frame.
    float Speed = 0.005f;
    Ref<GameObject> innercam;
    // Switched every frame while walking.
    std::vector<Ref<GameObject>> Obj_Active;
    std::vector<Ref<GameObject>> ObjectDiactive;

    void Awake() override;
    void Start() override;
    // While IsMove: the companion's camera instead of the main one, then one step.
    void Update() override;

    // For scene bindings: IsMove on or off.
    void StartWalking();
    void StopWalking();
    // IsMove as a field of every instance, for scripts.
    bool isMoving() const { return IsMove; }
    void SetMoving(bool value) { IsMove = value; }

    static void Register(Registry& r);
};
