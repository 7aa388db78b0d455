#pragma once
// A character that walks to its target like the companion, without a camera of its own. It has
// its own flag: starting companions does not start walkers.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class Walk_Handler : public Behaviour {
public:
    // The most recently created walker.
    static inline Ref<Walk_Handler> instace;
    // Whether walkers walk; cleared when a walker is first active.
    static inline bool IsMove = false;

    Ref<GameObject> target;
    // World units per frame.
    float Speed = 0.005f;
    // Switched every frame while walking.
    std::vector<Ref<GameObject>> Obj_Active;
    std::vector<Ref<GameObject>> ObjectDiactive;

    void Awake() override;
    void Start() override;
    void Update() override;

    // For scene bindings: IsMove on or off.
    void StartWalking();
    void StopWalking();
    // IsMove as a field of every instance, for scripts.
    bool isMoving() const { return IsMove; }
    void SetMoving(bool value) { IsMove = value; }

    static void Register(Registry& r);
};
