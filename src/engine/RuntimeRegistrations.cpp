/*
 * Describes Component, Behaviour and Transform to the registry it is given, pairing each name
 * string with a member pointer, then passes the same registry on to the component and physics
 * registrations.
 */
#include "engine/RuntimeRegistrations.h"

#include "engine/components/ComponentRegistrations.h"
#include "engine/physics/PhysicsRegistrations.h"
#include "platform/Registry.h"

void RegisterRuntimeTypes(Registry& r) {
    r.Class<Component>("Component")
        .Property("enabled", &Component::enabled, &Component::SetEnabled);
    r.Class<Behaviour>("Behaviour").Base<Component>();
    // Fields are bound straight to the data member, while properties go through a getter and
    // setter pair, so a write to "position" goes through SetPosition.
    r.Class<Transform>("Transform")
        .Base<Component>()
        .Field("localPosition", &Transform::localPosition)
        .Field("localRotation", &Transform::localRotation)
        .Field("localScale", &Transform::localScale)
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::localEulerAngles,
                  &Transform::SetLocalEulerAngles);
    RegisterComponentTypes(r);
    RegisterPhysicsTypes(r);
}
