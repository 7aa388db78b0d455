/*
 * Measures the markers against the player, projects them into the camera's view and places the one
 * target marker from the results. LateUpdate must fill in each marker's distance, viewport
 * position and on-screen flag before PlaceTarget reads them. Projection works in -1..1 from the
 * middle of the screen, and positions are stored as 0..1.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/Kit.h"
#include "platform/Registry.h"

void NavigationMarkerSystem::LateUpdate() {
    Transform* player = playerController.Get();
    Camera* cam = playerCamera.Get();
    // Over a cutscene the screen shows no markers and no names.
    bool seeing = cam && cam->isActiveAndEnabled() && !TimelinePlayer::AnyPlaying();
    // The slope of the view's upper edge: at 60 degrees it is tan 30, about 0.577 metres up per
    // metre ahead. Zero would divide by zero below, so it counts as not seeing.
    float tanHalfFov = std::tan(glm::radians(cam ? cam->fieldOfView : 60) * 0.5f);
    if (tanHalfFov <= 0) seeing = false;
    // Nothing below moves the player or the camera, so their poses are read once.
    const Vector3 playerAt = player ? player->position() : Vector3{0, 0, 0};
    const Vector3 camAt = seeing ? cam->transform().position() : Vector3{0, 0, 0};
    const Quaternion toCamera =
        seeing ? glm::inverse(cam->transform().rotation()) : Quaternion{1, 0, 0, 0};
    for (NavigationMarker* marker : FindObjectsOfType<NavigationMarker>()) {
        const Vector3 base = marker->transform().position();
        // Taken before the `seeing` test, so distances stay current during a cutscene.
        marker->distance_ = player ? glm::length(base - playerAt) : 0;
        const Vector3 at = base + Vector3{0, marker->height, 0};
        // Cleared first, so a marker skipped below does not keep last frame's view.
        marker->onScreen_ = false;
        marker->viewport_ = {0, 0};
        if (!seeing) continue;
        Vector3 local = toCamera * (at - camAt);
        // The view looks along +z here; a point level with the camera would divide by zero and one
        // behind it would project mirrored.
        if (local.z <= 0) continue;
        float x = local.x / (local.z * tanHalfFov * screenAspect);
        // At 60 degrees, a point 10 m ahead and 2 m up gives y = 2 / 5.77 = 0.35, stored as 0.67.
        float y = local.y / (local.z * tanHalfFov);
        marker->viewport_ = {x * 0.5f + 0.5f, y * 0.5f + 0.5f};
        marker->onScreen_ = std::abs(x) <= 1 && std::abs(y) <= 1;
    }
    PlaceTarget(toCamera, camAt, tanHalfFov);
    // PlaceTarget knows nothing of the player or of `seeing`, so its answer is overruled
    // afterwards.
    if (!seeing || !player) targetShown_ = false;
}

void NavigationMarkerSystem::PlaceTarget(const Quaternion& toCamera, Vector3 camAt,
                                         float tanHalfFov) {
    NavigationMarker* marker = target_.Get();
    targetShown_ = marker && marker->isActiveAndEnabled();
    targetOnScreen_ = false;
    targetArrow_ = 0;
    targetDistance_ = targetShown_ ? marker->distance_ : 0;
    if (!targetShown_) {
        targetPosition_ = {0.5f, 0.5f};
        return;
    }
    if (marker->onScreen_) {
        // In view, but kept clear of the edge so the whole marker shows.
        targetOnScreen_ = true;
        targetPosition_ = glm::clamp(marker->viewport_, Vector2{edgeInset, edgeInset},
                                     Vector2{1 - edgeInset, 1 - edgeInset});
        return;
    }
    // Out of view: the direction from the middle of the screen towards the target. Behind the
    // camera the projection mirrors, so the sideways and vertical offsets are taken as they are.
    Vector3 local = toCamera * (marker->point() - camAt);
    float across = local.x / (tanHalfFov * screenAspect);
    float up = local.y / tanHalfFov;
    if (local.z > 0) {
        across /= local.z;
        up /= local.z;
    }
    if (std::abs(across) < 1e-4f && std::abs(up) < 1e-4f) up = -1;  // straight behind
    // Stretches or shrinks the direction until its longer part meets the inset edge. With an inset
    // of 0.06 the reach is 0.88; across 2 and up 1 scale by 0.44 to the position (0.94, 0.72),
    // with the arrow at about 27 degrees.
    float reach = 1 - 2 * edgeInset;
    float scale = reach / std::max(std::abs(across), std::abs(up));
    targetPosition_ = {across * scale * 0.5f + 0.5f, up * scale * 0.5f + 0.5f};
    targetArrow_ = glm::degrees(std::atan2(up, across));
}

void NavigationMarkerSystem::Register(Registry& r) {
    r.Class<NavigationMarkerSystem>("NavigationMarkerSystem")
        .Base<Behaviour>()
        .Field("playerCamera", &NavigationMarkerSystem::playerCamera)
        .Field("playerController", &NavigationMarkerSystem::playerController)
        .Field("screenAspect", &NavigationMarkerSystem::screenAspect)
        .Field("labelRange", &NavigationMarkerSystem::labelRange)
        .Field("edgeInset", &NavigationMarkerSystem::edgeInset)
        .ReadOnly("target", &NavigationMarkerSystem::target)
        .ReadOnly("targetShown", &NavigationMarkerSystem::targetShown)
        .ReadOnly("targetPosition", &NavigationMarkerSystem::targetPosition)
        .ReadOnly("targetOnScreen", &NavigationMarkerSystem::targetOnScreen)
        .ReadOnly("targetArrow", &NavigationMarkerSystem::targetArrow)
        .ReadOnly("targetDistance", &NavigationMarkerSystem::targetDistance);
}
