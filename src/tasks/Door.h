#pragma once
// A door leaf that swings about the world's vertical axis, one degree per step with a pause of
// `smoothness` seconds after each, from its closed pose towards `targetRotation` in the
// configured direction. Each step sets the world rotation to the Euler angles (x, y, z), so the
// first step puts the leaf one degree either side of yaw 0 whatever it stood at; `y` carries
// over between opening and closing. Each swing ends one step past its pose.
//
// The swings are routines the door trigger runs on itself, so that stopping the trigger's
// routines stops them. A leaf's solid collider belongs on the leaf (or a child of it), so it
// turns with the leaf: across the doorway while closed, out of it once open.

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Registry;

class Door : public Behaviour {
public:
    // The open pose; only its y component is read.
    Quaternion targetRotation{1, 0, 0, 0};
    // The closed pose, taken from the door when it first becomes active.
    Quaternion ClosedRotation{1, 0, 0, 0};
    // +1 opens by increasing yaw, -1 by decreasing it; anything else never moves.
    float direction = 0;
    float smoothness = 0.01f;

    void Start() override;

    Routine Open();
    Routine Close();

    // Degrees the leaf stands turned from its closed pose.
    float openAngle() const;

    static void Register(Registry& r);

private:
    static Routine Swing(Ref<Door> door, bool opening);
    // Whether the next step is due, and the step's sign.
    bool KeepsSwinging(bool opening, float& step) const;
    float yaw() const { return y; }

    float x = 0;
    float y = 0;
    float z = 0;
};
