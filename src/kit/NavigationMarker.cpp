/*
 * Places a marker's point along world up, however its object is turned, and registers the marker.
 * Its measurements are registered read-only because NavigationMarkerSystem writes them on every
 * LateUpdate.
 */
#include "kit/Kit.h"
#include "platform/Registry.h"

Vector3 NavigationMarker::point() const {
    return transform().position() + Vector3{0, height, 0};
}

void NavigationMarker::Register(Registry& r) {
    r.Class<NavigationMarker>("NavigationMarker")
        .Base<Component>()
        .Field("label", &NavigationMarker::label)
        .Field("guides", &NavigationMarker::guides)
        .Field("height", &NavigationMarker::height)
        .Field("highlight", &NavigationMarker::highlight)
        .ReadOnly("distance", &NavigationMarker::distance)
        .ReadOnly("onScreen", &NavigationMarker::onScreen)
        .ReadOnly("viewportPosition", &NavigationMarker::viewportPosition);
}
