#include <algorithm>

#include "kit/CameraClearance.h"
#include "kit/Kit.h"
#include "platform/Registry.h"

void WallClipProtector::Awake() {
    Vector3 rest = transform().localPosition;
    restDistance_ = glm::length(rest);
    if (restDistance_ > 1e-4f) restDirection_ = rest / restDistance_;
    currentDistance_ = restDistance_;
}

void WallClipProtector::LateUpdate() {
    Transform* pivot = transform().parent();
    if (!pivot) return;
    // The rig is the pivot's parent; its own colliders never count as walls.
    const Transform& rig = pivot->parent() ? *pivot->parent() : *pivot;
    // Held out to `closestDistance` when that is further than where it rests.
    const float wanted = std::max(closestDistance, restDistance_);
    Vector3 origin = pivot->position();
    Vector3 toWanted = pivot->TransformPoint(restDirection_ * wanted) - origin;
    float reach = glm::length(toWanted);
    if (reach < 1e-4f) return;
    Vector3 direction = toWanted / reach;

    // World distance from the pivot to the first wall.
    float free = ClearDistance(origin, direction, reach, &rig);
    // A wall wins over the closest distance: the camera never films from inside or behind one.
    currentDistance_ = free < reach ? std::max(0.0f, wanted * free / reach - wallPadding) : wanted;
    transform().localPosition = restDirection_ * currentDistance_;
}

void WallClipProtector::Register(Registry& r) {
    r.Class<WallClipProtector>("WallClipProtector")
        .Base<Behaviour>()
        .Field("closestDistance", &WallClipProtector::closestDistance)
        .Field("wallPadding", &WallClipProtector::wallPadding)
        .ReadOnly("currentDistance", &WallClipProtector::currentDistance);
}
