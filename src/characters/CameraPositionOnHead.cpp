/*
 * Registers the component under its class name, with headTransform as its one field.
 */
#include "characters/CameraPositionOnHead.h"

#include "platform/Registry.h"

void CameraPositionOnHead::Register(Registry& r) {
    r.Class<CameraPositionOnHead>("CameraPositionOnHead")
        .Base<Behaviour>()
        .Field("headTransform", &CameraPositionOnHead::headTransform);
}
