#pragma once
// The walkers on one navigation mesh, moved together a step at a time. Each walker with a path
// follows its corridor of polygons (aiming at the next corner, leaning towards the one after),
// keeps off the walkers near it, and picks a velocity that steers round them and the mesh's
// edges; walkers that meet anyway are pushed apart, and every move is kept on the mesh.
//
// A walker without a path only stands: it is pushed aside by the others and otherwise costs a
// look at who stands near it, so a crowd of standing walkers is cheap however large it is.
// Neighbours are found on a grid of cells as wide as the widest look-out, always the nearest
// ones, however dense the crowd.

#include <DetourLocalBoundary.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <vector>

#include "platform/Math.h"

class Crowd {
public:
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kMaxCorners = 4;

    struct Params {
        float radius = 0.4f;
        float height = 1.8f;
        float maxSpeed = 3.5f;
        float maxAcceleration = 8;
    };

    struct Walker {
        bool active = false;
        bool hasPath = false;
        Params params;
        float lookOut = 0;  // how far it looks for others to keep off and steer round
        Vector3 position{0, 0, 0};
        Vector3 velocity{0, 0, 0};
        Vector3 desired{0, 0, 0};  // where it would go, before steering round the others
        Vector3 planned{0, 0, 0};  // where it steers, round the others
        Vector3 push{0, 0, 0};
        float desiredSpeed = 0;
        float sinceTopologyCheck = 0;
        dtPathCorridor corridor;
        dtLocalBoundary boundary;
        bool boundaryKnown = false;
        int neighbours[kMaxNeighbours] = {};
        int neighbourCount = 0;
        float corners[kMaxCorners * 3] = {};
        unsigned char cornerFlags[kMaxCorners] = {};
        dtPolyRef cornerPolys[kMaxCorners] = {};
        int cornerCount = 0;
    };

    // `query` and `filter` outlive the crowd; at most `capacity` walkers at a time, each with
    // a path of at most `maxPath` polygons.
    Crowd(dtNavMeshQuery& query, const dtQueryFilter& filter, int capacity, int maxPath);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // A walker standing at `position` on polygon `ref`; -1 when the crowd is full.
    int Add(dtPolyRef ref, const Vector3& position, const Params& params);
    void Remove(int index);
    // Walks along `path` (from the polygon it stands on) to `target` on the last polygon.
    void SetPath(int index, const Vector3& target, const dtPolyRef* path, int count);
    // Stops where it stands: it slows down at its acceleration and stays.
    void Stop(int index);
    void Update(float dt);

    const Walker* Get(int index) const;
    int count() const { return count_; }

private:
    void FindNeighbours();
    void Steer(Walker& w);
    void PlanVelocity(Walker& w);
    void PushApart();

    dtNavMeshQuery& query_;
    const dtQueryFilter& filter_;
    std::vector<Walker> walkers_;
    std::vector<int> free_;
    std::vector<int> live_;  // the active walkers, this update
    int count_ = 0;
    dtObstacleAvoidanceQuery* avoider_ = nullptr;
    // How the velocity is chosen round the others: coarse, for crowds of walkers.
    dtObstacleAvoidanceParams avoidance_{};
    // The neighbour grid: cells hashed into buckets, each bucket's walkers side by side.
    struct Cell {
        int x, z;
    };
    struct Entry {
        int walker;
        Cell cell;
        Vector3 position;
        float halfHeight;
    };
    std::vector<int> bucketStart_;
    std::vector<int> filled_;
    std::vector<Cell> cellOf_;  // of each live walker
    std::vector<Entry> inBuckets_;
};
