#include <algorithm>

#include "platform/Kit.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

constexpr int kMaxSkippedHits = 16;

bool IsWithin(const Transform& t, const Transform& root) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

// A character's colliders may sit on untagged children of the tagged object.
bool IsPlayer(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at->gameObject().CompareTag("Player")) return true;
    return false;
}

}  // namespace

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

    float free = reach;  // world distance from the pivot to the first wall
    float travelled = 0;
    RaycastHit hit;
    for (int i = 0; i < kMaxSkippedHits && travelled < reach; ++i) {
        if (!Physics::Raycast(origin + direction * travelled, direction, hit, reach - travelled))
            break;
        const Transform& struck = hit.collider->transform();
        bool passThrough = hit.collider->isTrigger || IsPlayer(struck) || IsWithin(struck, rig);
        if (!passThrough) {
            free = travelled + hit.distance;
            break;
        }
        // Starting inside the skipped collider, the next cast cannot hit it again.
        travelled += hit.distance + 1e-3f;
    }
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
