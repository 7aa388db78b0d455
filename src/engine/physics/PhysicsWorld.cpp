// Placeholder; the Bullet-backed world replaces this file.
#include "engine/physics/PhysicsWorld.h"

struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(World&) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
