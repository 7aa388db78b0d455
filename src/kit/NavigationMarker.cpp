/*
 * Exposes a marker's label for editing by name, but its distance and screen position read-only,
 * since NavigationMarkerSystem computes them.
 */
#include "platform/Kit.h"
#include "platform/Registry.h"

void NavigationMarker::Register(Registry& r) {
    r.Class<NavigationMarker>("NavigationMarker")
        .Base<Component>()
        .Field("label", &NavigationMarker::label)
        .ReadOnly("distance", &NavigationMarker::distance)
        .ReadOnly("onScreen", &NavigationMarker::onScreen)
        .ReadOnly("viewportPosition", &NavigationMarker::viewportPosition);
}
