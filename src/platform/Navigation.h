#pragma once
// Navigation: a mesh of walkable ground, built from the scene's static colliders (enabled,
// solid, with no rigid body on or above them, on active objects) when a scene that holds
// navigation agents loads (or when the first agent joins a world that has not built one), and
// agents that walk it together as a crowd, steering around each other and around obstacles.
//
//   NavigationAgent   walks its object to a destination along the mesh, each physics step
//   NavMesh           the mesh of the running world: rebuild, and what the last build made

#include "platform/Math.h"
#include "platform/Object.h"

class NavigationWorld;
class Registry;

// An agent joins the crowd while enabled on an active object, at its object's position (put
// on the mesh). While it has a path, each physics step moves its object: the crowd's position
// for it, facing where it goes. A crowd of more than a few dozen steers every fifth step, its
// agents carried along their velocities in the steps between.
class NavigationAgent : public Component {
public:
    float speed = 3.5f;      // metres per second
    float acceleration = 8;  // metres per second squared
    float radius = 0.4f;     // how far the others keep off
    float height = 1.8f;

    // Plans a path to the point of the mesh nearest `target`. False, and nothing changes, when
    // the agent is not on a mesh or no path reaches that point.
    bool SetDestination(const Vector3& target);
    // Stops where it stands.
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    Vector3 destination() const { return destination_; }
    Vector3 velocity() const;
    // Moving fast enough for the crowd to turn its object to face where it goes (as of the
    // last physics step).
    bool isWalking() const { return walking_; }
    // On the mesh, part of the crowd.
    bool isOnNavMesh() const;

    void OnEnable() final;
    void OnDisable() final;

    static void Register(Registry& r);

private:
    friend class NavigationWorld;
    NavigationWorld* navigation_ = nullptr;
    int slot_ = -1;
    bool hasPath_ = false;
    bool walking_ = false;
    Vector3 destination_{0, 0, 0};
};

struct NavMesh {
    // Builds the mesh again from the static colliders as they are now; agents keep their
    // places. False when there is nothing walkable.
    static bool Build();
    static bool exists();
    static int polygonCount();
    // Wall-clock milliseconds the last build took.
    static double lastBuildMilliseconds();
};
