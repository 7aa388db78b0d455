#pragma once
class Registry;
// Colliders and rigid bodies.
void RegisterPhysicsTypes(Registry& r);
