/*
 * Works out, for each NavigationMarker found, its distance from the player and where it falls in
 * the camera's view. LateUpdate projects each marker and writes the results straight into it.
 * Without a player the distance is 0; without an active camera the marker counts as off screen.
 */
#include <cmath>
#include <vector>

#include "platform/Kit.h"
#include "platform/Registry.h"

void NavigationMarkerSystem::LateUpdate() {
    Transform* player = playerController.Get();
    Camera* cam = playerCamera.Get();
    bool seeing = cam && cam->isActiveAndEnabled();
    float tanHalfFov = std::tan(glm::radians(cam ? cam->fieldOfView : 60) * 0.5f);
    const std::vector<NavigationMarker*> markers = FindObjectsOfType<NavigationMarker>();
    if (markers.empty()) return;
    // Nothing below moves the player or the camera, so their poses are read once.
    const Vector3 playerAt = player ? player->position() : Vector3{0, 0, 0};
    const Vector3 camAt = seeing ? cam->transform().position() : Vector3{0, 0, 0};
    const Quaternion toCamera =
        seeing ? glm::inverse(cam->transform().rotation()) : Quaternion{1, 0, 0, 0};
    for (NavigationMarker* marker : markers) {
        Vector3 at = marker->transform().position();
        marker->distance_ = player ? glm::length(at - playerAt) : 0;
        // Cleared first, so each early `continue` leaves the marker off screen at {0, 0}.
        marker->onScreen_ = false;
        marker->viewport_ = {0, 0};
        if (!seeing || tanHalfFov <= 0) continue;
        Vector3 local = toCamera * (at - camAt);
        // At or behind the camera plane the division below would fail or mirror the point.
        if (local.z <= 0) continue;
        float x = local.x / (local.z * tanHalfFov * screenAspect);
        // With a 60 degree view, 10 ahead, the half height is about 5.77, so a marker 2.89 up
        // gives y = 0.5 and a viewport height of 0.75.
        float y = local.y / (local.z * tanHalfFov);
        marker->viewport_ = {x * 0.5f + 0.5f, y * 0.5f + 0.5f};
        marker->onScreen_ = std::abs(x) <= 1 && std::abs(y) <= 1;
    }
}

void NavigationMarkerSystem::Register(Registry& r) {
    r.Class<NavigationMarkerSystem>("NavigationMarkerSystem")
        .Base<Behaviour>()
        .Field("playerCamera", &NavigationMarkerSystem::playerCamera)
        .Field("playerController", &NavigationMarkerSystem::playerController)
        .Field("screenAspect", &NavigationMarkerSystem::screenAspect);
}
