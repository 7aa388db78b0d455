#include "kit/CameraClearance.h"

#include "platform/Physics.h"

namespace {

constexpr int kMaxSkippedHits = 16;

bool IsWithin(const Transform& t, const Transform* root) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at == root) return true;
    return false;
}

// A character's colliders may sit on untagged children of the tagged object.
bool IsPlayer(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at->gameObject().CompareTag("Player")) return true;
    return false;
}

}  // namespace

float ClearDistance(const Vector3& origin, const Vector3& direction, float reach,
                    const Transform* own) {
    float travelled = 0;
    RaycastHit hit;
    for (int i = 0; i < kMaxSkippedHits && travelled < reach; ++i) {
        if (!Physics::Raycast(origin + direction * travelled, direction, hit, reach - travelled))
            break;
        const Transform& struck = hit.collider->transform();
        bool passThrough = hit.collider->isTrigger || IsPlayer(struck) || IsWithin(struck, own);
        if (!passThrough) return travelled + hit.distance;
        // Starting inside the skipped collider, the next cast cannot hit it again.
        travelled += hit.distance + 1e-3f;
    }
    return reach;
}
