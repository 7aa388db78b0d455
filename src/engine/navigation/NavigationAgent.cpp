/*
 * Passes calls on an agent to the navigation world it joined, and the NavMesh calls to the current
 * world. OnEnable finds that world through World::Current(); from then on the agent goes by
 * navigation_, which NavigationWorld::Add sets and Remove clears. An agent that has not joined, or
 * has left again, answers false or a zero velocity, and its ResetPath does nothing.
 */
#include "engine/World.h"
#include "engine/navigation/NavigationWorld.h"
#include "platform/Navigation.h"
#include "platform/Registry.h"

void NavigationAgent::OnEnable() {
    if (World* world = World::Current()) world->navigation().Add(*this);
}

// Leaves the world that was joined, not the current one, which may have changed or be gone by now.
void NavigationAgent::OnDisable() {
    if (navigation_) navigation_->Remove(*this);
}

bool NavigationAgent::SetDestination(const Vector3& target) {
    return navigation_ != nullptr && navigation_->SetDestination(*this, target);
}

void NavigationAgent::ResetPath() {
    if (navigation_) navigation_->ResetPath(*this);
}

Vector3 NavigationAgent::velocity() const {
    return navigation_ ? navigation_->Velocity(*this) : Vector3{0, 0, 0};
}

bool NavigationAgent::isOnNavMesh() const {
    return navigation_ != nullptr && navigation_->OnMesh(*this);
}

// Without a current world there is nothing to build from, which counts as a failed build.
bool NavMesh::Build() {
    World* world = World::Current();
    return world != nullptr && world->navigation().Build();
}

bool NavMesh::exists() {
    World* world = World::Current();
    return world != nullptr && world->navigation().exists();
}

int NavMesh::polygonCount() {
    World* world = World::Current();
    return world != nullptr ? world->navigation().polygonCount() : 0;
}

double NavMesh::lastBuildMilliseconds() {
    World* world = World::Current();
    return world != nullptr ? world->navigation().lastBuildMilliseconds() : 0;
}

void NavigationAgent::Register(Registry& r) {
    r.Class<NavigationAgent>("NavigationAgent")
        .Base<Component>()
        .Field("speed", &NavigationAgent::speed)
        .Field("acceleration", &NavigationAgent::acceleration)
        .Field("radius", &NavigationAgent::radius)
        .Field("height", &NavigationAgent::height)
        .ReadOnly("hasPath", &NavigationAgent::hasPath)
        .ReadOnly("destination", &NavigationAgent::destination)
        .ReadOnly("velocity", &NavigationAgent::velocity)
        .ReadOnly("isWalking", &NavigationAgent::isWalking)
        .ReadOnly("isOnNavMesh", &NavigationAgent::isOnNavMesh);
}
