#pragma once
// The navigation mesh and the crowd of agents behind NavigationAgent (Recast builds the mesh
// from the static colliders' triangles, Detour plans the paths, and our Crowd walks them).

#include <memory>
#include <string>

#include "platform/Math.h"

class NavigationAgent;
class World;

class NavigationWorld {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // From the static colliders of the world's active objects; agents already in the crowd
    // join the new mesh where they stand. False (and no mesh) when nothing is walkable. Ground
    // that no mesh can be built for (see GroundFault) is never handed to Recast: the agents
    // stay idle, and the first such build after a scene load says why in a warning.
    bool Build();
    // Why the static colliders of the world's active objects (those not yet alive included)
    // can make no mesh: a size or position that is not finite, ground wider than 819 m or
    // higher than 1000 m, colliders covering more cells between them than two such grids, or
    // ground thinner than one cell. Empty when a build may go ahead.
    std::string GroundFault() const;
    // A scene has been loaded: its mesh is built when it holds navigation agents (active or
    // not); a scene without any spends no time on one.
    void SceneLoaded();
    bool exists() const;
    int polygonCount() const;
    double lastBuildMilliseconds() const;

    // Moves the crowd one step and its agents' objects with it.
    void Step(float dt);

    void Add(NavigationAgent& agent);
    void Remove(NavigationAgent& agent);
    bool SetDestination(NavigationAgent& agent, const Vector3& target);
    void ResetPath(NavigationAgent& agent);
    Vector3 Velocity(const NavigationAgent& agent) const;
    bool OnMesh(const NavigationAgent& agent) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
