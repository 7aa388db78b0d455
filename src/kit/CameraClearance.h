#pragma once
// How far a camera can go from a point before it would enter something solid: what the
// third-person rig's wall clipping and the car's chase camera both ask.

#include "platform/Math.h"
#include "platform/Object.h"

// The distance along `direction` (unit length) from `origin` to the first solid collider within
// `reach`, or `reach` when the way is clear. Triggers, characters (objects tagged "Player" and
// whatever sits under them) and colliders on or below `own` (the camera's own rig or car) do
// not count.
float ClearDistance(const Vector3& origin, const Vector3& direction, float reach,
                    const Transform* own);
