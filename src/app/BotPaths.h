#pragma once
// Walking paths for the autoplay bot, planned as a person plans them: around what stands in the
// way. A grid over the ground between the two points, each step between neighbouring cells
// tried with rays at knee and chest height (solid colliders block, trigger volumes do not),
// searched with A*, then straightened where the direct line is clear. When nothing reaches the
// goal (a closed door), the path leads to the reachable cell nearest it.

#include <vector>

#include "platform/Math.h"

class Transform;

struct WalkPlan {
    std::vector<Vector3> points;  // from the first step to the goal (or the nearest reachable)
    bool reachesGoal = false;
};

// `walker` is the body walking (its own colliders and what it carries are no obstacle);
// `radius` its half width; `cell` the grid's spacing; `margin` how far round the two points the
// grid reaches.
WalkPlan PlanWalk(const Transform* walker, const Vector3& from, const Vector3& to,
                  float radius = 0.35f, float cell = 0.5f, float margin = 8);

// Whether `walker`, `radius` wide, goes straight from `a` to `b` without meeting a solid
// collider.
bool ClearWalk(const Transform* walker, const Vector3& a, const Vector3& b, float radius = 0.35f);
