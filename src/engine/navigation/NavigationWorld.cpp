#include "engine/navigation/NavigationWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/navigation/Crowd.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"

namespace {

// The grid the ground is measured in, and the walker it is measured for.
constexpr float kCellSize = 0.4f;
constexpr float kCellHeight = 0.2f;
constexpr float kWalkerHeight = 1.8f;
constexpr float kWalkerClimb = 0.4f;
constexpr float kWalkerRadius = 0.4f;
constexpr float kMaxSlope = 45;
constexpr int kMaxAgents = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
// The largest ground a mesh is built for. Recast keeps a pointer per grid cell and numbers
// vertices in 16 bits, so a grid of a few thousand cells a side is the most one build may ask
// for: 2048 cells (819 m) across, 1000 m from the lowest collider to the highest.
constexpr int kMaxGridCells = 2048;
constexpr float kMaxHeight = 1000;
// Each collider adds a span to every cell under it, so the colliders together may cover at
// most twice the largest grid: a full floor with a full roof over it.
constexpr double kMaxCoveredCells = 2.0 * kMaxGridCells * kMaxGridCells;
// How far from a point the mesh is searched for the nearest walkable place.
constexpr float kSearchExtents[3] = {2, 4, 2};
// An object moved by hand more than this from where the crowd put it takes its agent along.
constexpr float kTeleportDistance = 0.05f;
// Slower than this (metres per second, across the ground) an agent keeps the way it faces.
constexpr float kTurningSpeed = 0.1f;
// Steering costs grow with the crowd. A few agents steer every physics step; a horde steers
// every few steps, its agents carried along their velocities in between, which no one can
// tell apart in a crush of walkers.
constexpr int kCrowdSteeredEveryStep = 32;
constexpr int kHordeStepsPerSteering = 5;

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    float bmin[3] = {1e30f, 1e30f, 1e30f};
    float bmax[3] = {-1e30f, -1e30f, -1e30f};

    // Grid cells under the boxes, summed box by box: what rasterising them costs at most.
    double coveredCells = 0;

    void AddBox(const Transform& t, const Vector3& center, const Vector3& size) {
        int first = int(verts.size() / 3);
        float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
        for (int i = 0; i < 8; ++i) {
            Vector3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
            Vector3 p = t.TransformPoint(center + corner * size);
            for (int k = 0; k < 3; ++k) {
                verts.push_back(p[k]);
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
                bmin[k] = std::min(bmin[k], p[k]);
                bmax[k] = std::max(bmax[k], p[k]);
            }
        }
        coveredCells +=
            (double(high[0] - low[0]) / kCellSize + 1) * (double(high[2] - low[2]) / kCellSize + 1);
        // Counter-clockwise seen from outside, so the top faces up for Recast.
        static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                         {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                         {4, 5, 7}, {4, 7, 6}, {0, 2, 3}, {0, 3, 1}};
        for (const auto& f : faces)
            for (int k = 0; k < 3; ++k) tris.push_back(first + f[k]);
    }
};

// The static colliders of `o` and its subtree: enabled, solid, on active objects, with no
// enabled rigid body at or above them. Activation is read from each object's own flag, so
// objects a load has created but not yet brought to life count as they will once alive.
void AddStatic(Geometry& g, const GameObject& o, bool moving) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components())
        if (auto* body = dynamic_cast<const Rigidbody*>(c.get()); body && body->enabled())
            moving = true;
    for (const auto& c : o.components()) {
        auto* collider = dynamic_cast<const Collider*>(c.get());
        if (collider == nullptr || !collider->enabled() || collider->isTrigger || moving) continue;
        Collider::Shape s = collider->shape();
        Vector3 size = s.size;
        if (s.kind == Collider::Shape::Kind::Sphere) size = Vector3(2 * s.radius);
        if (s.kind == Collider::Shape::Kind::Capsule)
            size = {2 * s.radius, std::max(s.height, 2 * s.radius), 2 * s.radius};
        g.AddBox(collider->transform(), collider->center, size);
    }
    for (const GameObject* child : o.children()) AddStatic(g, *child, moving);
}

Geometry StaticGeometry(World& world) {
    Geometry g;
    for (GameObject* root : world.roots()) AddStatic(g, *root, false);
    return g;
}

std::string Metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// Why the geometry can make no navigation grid; empty when it can (or when there is none, and
// so nothing to walk on).
std::string FaultOf(const Geometry& g) {
    for (float v : g.verts)
        if (!std::isfinite(v)) return "a static collider's position or size is not a finite number";
    if (g.tris.empty()) return {};
    const float width = g.bmax[0] - g.bmin[0], depth = g.bmax[2] - g.bmin[2],
                height = g.bmax[1] - g.bmin[1];
    const std::string span = Metres(width) + " x " + Metres(height) + " x " + Metres(depth) + " m";
    const float widest = kMaxGridCells * kCellSize;
    if (!(width <= widest && depth <= widest && height <= kMaxHeight))
        return "the static colliders span " + span + ", more than the " + Metres(widest) +
               " m across and " + Metres(kMaxHeight) + " m high a navigation mesh covers";
    if (!(g.coveredCells <= kMaxCoveredCells))
        return "the static colliders cover " + std::to_string(int64_t(g.coveredCells)) +
               " navigation cells between them, more than the " +
               std::to_string(int64_t(kMaxCoveredCells)) + " a mesh is built from";
    int cellsX = 0, cellsZ = 0;
    rcCalcGridSize(g.bmin, g.bmax, kCellSize, &cellsX, &cellsZ);
    if (cellsX < 1 || cellsZ < 1)
        return "the static colliders span " + span + ", thinner than one navigation cell (" +
               Metres(kCellSize) + " m) across: there is no ground to walk on";
    return {};
}

}  // namespace

struct NavigationWorld::Impl {
    // Ties an agent to its walker. A crowdIndex of -1 means it has none: there is no mesh, none
    // was near enough, or the crowd was full.
    struct Entry {
        Ref<NavigationAgent> agent;
        int crowdIndex = -1;
        Vector3 placed{0, 0, 0};  // where the object was put last
        Vector3 seen{0, 0, 0};    // where it stood at the start of this step
        // The mesh lies up to a cell above the ground it was built from; the object keeps the
        // height it had over the mesh when it joined.
        float meshAbove = 0;
        NavigationAgent* live = nullptr;  // the agent, looked up once a step
    };

    World& world;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::unique_ptr<Crowd> crowd;
    int polygons = 0;
    double buildMs = 0;
    bool attempted = false;  // a build has been tried since the last scene load
    std::string warned;      // the fault last warned about; cleared by a mesh built
    std::vector<Entry> entries;
    // Slots given back by Remove. Entries are never erased, since that would shift the slot_ of
    // the agents behind them.
    std::vector<int> freeEntries;
    // Steps whose time the crowd has not been given yet.
    int stepsSinceSteering = 0;

    explicit Impl(World& w) : world(w) {}
    ~Impl() { Free(); }

    // The crowd refers to the query and the query to the mesh, so they go in that order. The
    // entries stay, without their walkers, for Build to join again.
    void Free() {
        crowd.reset();
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polygons = 0;
        stepsSinceSteering = 0;
        for (Entry& e : entries) e.crowdIndex = -1;
    }

    // Puts the agent into the crowd at the walkable point nearest its object.
    void Join(Entry& e) {
        NavigationAgent* agent = e.agent.Get();
        if (agent == nullptr) return;
        agent->hasPath_ = false;  // a new member of the crowd has nowhere to go yet
        agent->walking_ = false;
        if (crowd == nullptr) return;
        Vector3 p = agent->transform().position();
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&p.x, kSearchExtents, &filter, &ref, nearest);
        // No polygon within the search box: the entry keeps its crowdIndex of -1 and Step passes
        // it over until it is joined again by a later build.
        if (ref == 0) return;
        Crowd::Params params;
        params.radius = agent->radius;
        params.height = agent->height;
        params.maxAcceleration = agent->acceleration;
        params.maxSpeed = agent->speed;
        e.crowdIndex = crowd->Add(ref, {nearest[0], nearest[1], nearest[2]}, params);
        // With the mesh at 0.2 and the object at 0 this is 0.2, which Step takes off again,
        // leaving the object at 0.
        e.meshAbove = nearest[1] - p.y;
        // Without this the next Step would measure the object against an old place and take it for
        // moved by hand.
        e.placed = p;
    }

    void Leave(Entry& e) {
        if (crowd != nullptr && e.crowdIndex >= 0) crowd->Remove(e.crowdIndex);
        e.crowdIndex = -1;
    }

    bool Build() {
        attempted = true;
        auto start = std::chrono::steady_clock::now();
        Free();
        Geometry g = StaticGeometry(world);
        const std::string fault = FaultOf(g);
        if (!fault.empty() && fault != warned) {
            warned = fault;
            world.Log(LogLevel::Warning, "Navigation: no mesh can be built (" + fault +
                                             "); navigation agents stay where they are");
        }
        bool built = fault.empty() && !g.tris.empty() && BuildMesh(g);
        buildMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!built) {
            Free();
            for (Entry& e : entries)
                if (NavigationAgent* agent = e.agent.Get()) agent->hasPath_ = false;
            return false;
        }
        warned.clear();
        for (Entry& e : entries) Join(e);
        return true;
    }

    // Turns the triangles into a field of solid spans, then into regions, contours, polygons and a
    // detail mesh, and packs the result as the single tile of a Detour mesh. On false it may leave
    // mesh and query set; the caller frees them.
    bool BuildMesh(const Geometry& g) {
        rcContext ctx(false);
        rcConfig cfg{};
        cfg.cs = kCellSize;
        cfg.ch = kCellHeight;
        cfg.walkableSlopeAngle = kMaxSlope;
        // Recast counts these in cells, so they are rounded to the cautious side: height and
        // radius up, climb down. 1.8 / 0.2 gives 9 cells of headroom, 0.4 / 0.2 a climb of 2, and
        // 0.4 / 0.4 a radius of 1.
        cfg.walkableHeight = int(std::ceil(kWalkerHeight / cfg.ch));
        cfg.walkableClimb = int(std::floor(kWalkerClimb / cfg.ch));
        cfg.walkableRadius = int(std::ceil(kWalkerRadius / cfg.cs));
        cfg.maxEdgeLen = int(12 / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        // Areas are in cells of 0.4 by 0.4: an island under 64 cells, about 10 square metres, is
        // dropped, and regions under 400 cells are merged into a neighbour where possible.
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = 6;
        cfg.detailSampleDist = cfg.cs * 6;
        cfg.detailSampleMaxError = cfg.ch;
        rcVcopy(cfg.bmin, g.bmin);
        rcVcopy(cfg.bmax, g.bmax);
        cfg.bmax[1] += kWalkerHeight;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

        int nverts = int(g.verts.size() / 3), ntris = int(g.tris.size() / 3);
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        // Zero is Recast's unwalkable area. The marking below changes just the triangles within
        // the slope limit; steeper ones are still rasterized, as obstacles.
        std::vector<unsigned char> areas(ntris, 0);
        bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                      cfg.cs, cfg.ch);
        if (ok) {
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts,
                                    g.tris.data(), ntris, areas.data());
            ok = rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(),
                                      ntris, *solid, cfg.walkableClimb);
        }
        if (ok) {
            // The first filter adds walkable spans, low things that can be stepped onto; the other
            // two take away ledges and places too low to stand in. Run later, the first would undo
            // part of their work.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
            // Each stage reads what an earlier one made, and the chain stops at the first that
            // fails. The erosion draws the walkable area back by the walker's radius, since Detour
            // moves walkers as points.
            ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                           *chf) &&
                 rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
                 rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
                 rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
                 rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
                 rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh);
        }
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (ok && pmesh->npolys > 0) {
            // The default query filter passes only polygons with a flag set, and Recast leaves the
            // flags at 0; without this loop no search would find a polygon.
            for (int i = 0; i < pmesh->npolys; ++i)
                pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
            dtNavMeshCreateParams params{};
            params.verts = pmesh->verts;
            params.vertCount = pmesh->nverts;
            params.polys = pmesh->polys;
            params.polyAreas = pmesh->areas;
            params.polyFlags = pmesh->flags;
            params.polyCount = pmesh->npolys;
            params.nvp = pmesh->nvp;
            params.detailMeshes = dmesh->meshes;
            params.detailVerts = dmesh->verts;
            params.detailVertsCount = dmesh->nverts;
            params.detailTris = dmesh->tris;
            params.detailTriCount = dmesh->ntris;
            // Detour wants these in world units, where cfg above holds cells.
            params.walkableHeight = kWalkerHeight;
            params.walkableRadius = kWalkerRadius;
            params.walkableClimb = kWalkerClimb;
            rcVcopy(params.bmin, pmesh->bmin);
            rcVcopy(params.bmax, pmesh->bmax);
            params.cs = cfg.cs;
            params.ch = cfg.ch;
            params.buildBvTree = true;
            ok = dtCreateNavMeshData(&params, &data, &dataSize);
            polygons = pmesh->npolys;
        } else {
            ok = false;
        }
        // Needed on success as well: dtCreateNavMeshData has copied what it uses into `data`.
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
        if (!ok) return false;

        mesh = dtAllocNavMesh();
        // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds. After a failure it is
        // still ours to free.
        if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
            dtFree(data);
            return false;
        }
        query = dtAllocNavMeshQuery();
        if (dtStatusFailed(query->init(mesh, kMaxQueryNodes))) return false;
        // Made last, so a crowd that exists implies a working mesh and query. Step, AgentOf and
        // exists() test nothing else.
        crowd = std::make_unique<Crowd>(*query, filter, kMaxAgents, kMaxPathPolys);
        return true;
    }

    void Step(float dt) {
        if (crowd == nullptr) return;
        // Objects moved by hand take their agents along.
        for (Entry& e : entries) {
            // Looked up once for both loops; null also marks the entries to pass over.
            e.live = e.crowdIndex >= 0 ? e.agent.Get() : nullptr;
            if (e.live == nullptr) continue;
            e.seen = e.live->transform().position();
            const Vector3 moved = e.seen - e.placed;
            if (glm::dot(moved, moved) > kTeleportDistance * kTeleportDistance) {
                // Joining anew drops the path, so the agent needs a new destination. If no mesh is
                // near its new place it ends up without a walker, which the second loop checks
                // for.
                Leave(e);
                Join(e);
            }
        }
        ++stepsSinceSteering;
        const bool horde = crowd->count() > kCrowdSteeredEveryStep;
        // Compared with >= because the crowd can shrink between steerings: if it falls to 32
        // walkers with three steps waiting, it steers now and gets the time of all three.
        const bool steered = stepsSinceSteering >= (horde ? kHordeStepsPerSteering : 1);
        if (steered) {
            crowd->Update(dt * float(stepsSinceSteering));
            stepsSinceSteering = 0;
        }
        // Zero right after steering, so the walker's own position is used. Two steps of 0.02 later
        // it is 0.04, and a walker at 3.5 metres per second is shown 0.14 further on. The waiting
        // steps are taken to be as long as this one.
        const float since = dt * float(stepsSinceSteering);
        for (Entry& e : entries) {
            NavigationAgent* agent = e.live;
            if (agent == nullptr || e.crowdIndex < 0) continue;
            const Crowd::Walker* w = crowd->Get(e.crowdIndex);
            if (w == nullptr) continue;
            Vector3 p = w->position + w->velocity * since;
            p.y -= e.meshAbove;
            Transform& t = agent->transform();
            // A standing agent's transform is left untouched.
            if (e.seen != p) t.SetPosition(p);
            e.placed = p;
            agent->walking_ = Walking(*w);
            // The climb is left out of the heading so that agents stay upright on slopes, and
            // Walking has ruled out a direction of zero length.
            if (steered && agent->walking_)
                t.SetRotation(Math::Heading({w->velocity.x, 0, w->velocity.z}));
        }
    }

    static bool Walking(const Crowd::Walker& w) {
        return w.velocity.x * w.velocity.x + w.velocity.z * w.velocity.z >
               kTurningSpeed * kTurningSpeed;
    }

    // Null means the agent has no walker, and OnMesh, SetDestination and Velocity rely on that.
    // The index handed to Get may be -1, for which it has to answer null.
    const Crowd::Walker* AgentOf(const NavigationAgent& agent) const {
        if (crowd == nullptr || agent.slot_ < 0 || agent.slot_ >= int(entries.size()))
            return nullptr;
        return crowd->Get(entries[agent.slot_].crowdIndex);
    }
};

NavigationWorld::NavigationWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::Build() {
    return impl_->Build();
}
std::string NavigationWorld::GroundFault() const {
    return FaultOf(StaticGeometry(impl_->world));
}

void NavigationWorld::SceneLoaded() {
    impl_->Free();
    impl_->attempted = false;
    for (GameObject* root : impl_->world.roots())
        if (root->GetComponentInChildren<NavigationAgent>(true) != nullptr) {
            impl_->Build();
            return;
        }
}

bool NavigationWorld::exists() const {
    return impl_->crowd != nullptr;
}
int NavigationWorld::polygonCount() const {
    return impl_->polygons;
}
double NavigationWorld::lastBuildMilliseconds() const {
    return impl_->buildMs;
}
void NavigationWorld::Step(float dt) {
    impl_->Step(dt);
}

// Takes a free slot or a new one and ties the agent to it; an agent that already belongs to a
// world is left alone. Build joins the entries itself, this one included, so Join is called only
// when no build is started.
void NavigationWorld::Add(NavigationAgent& agent) {
    if (agent.navigation_ != nullptr) return;
    int slot;
    if (!impl_->freeEntries.empty()) {
        slot = impl_->freeEntries.back();
        impl_->freeEntries.pop_back();
    } else {
        slot = int(impl_->entries.size());
        impl_->entries.emplace_back();
    }
    // Taken after the vector has grown, which may have moved the entries. A slot used again still
    // holds its last owner's data, hence the fresh Entry.
    Impl::Entry& e = impl_->entries[slot];
    e = Impl::Entry{};
    e.agent = &agent;
    agent.slot_ = slot;
    agent.navigation_ = this;
    agent.hasPath_ = false;
    // The first agent of a world that has not tried a mesh yet asks for one.
    if (!impl_->attempted)
        impl_->Build();
    else
        impl_->Join(e);
}

// The slot is needed to find the entry and to give it back, so slot_ is cleared after both. The
// emptied entry stays in the list, where Join and Step skip it for its null agent.
void NavigationWorld::Remove(NavigationAgent& agent) {
    if (agent.navigation_ != this) return;
    Impl::Entry& e = impl_->entries[agent.slot_];
    impl_->Leave(e);
    e.agent.Reset();
    impl_->freeEntries.push_back(agent.slot_);
    agent.navigation_ = nullptr;
    agent.slot_ = -1;
    agent.hasPath_ = false;
    agent.walking_ = false;
}

// Plans the whole path before the walker is touched, so a call that returns false leaves the walk
// under way as it was.
bool NavigationWorld::SetDestination(NavigationAgent& agent, const Vector3& target) {
    const Crowd::Walker* w = impl_->AgentOf(agent);
    if (w == nullptr) return false;
    const dtQueryFilter* filter = &impl_->filter;
    dtPolyRef endRef = 0;
    float endPos[3];
    impl_->query->findNearestPoly(&target.x, kSearchExtents, filter, &endRef, endPos);
    // The corridor already knows the polygon the walker stands on, and SetPath wants a path that
    // starts there.
    dtPolyRef startRef = w->corridor.getFirstPoly();
    if (endRef == 0 || startRef == 0) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    dtStatus status = impl_->query->findPath(startRef, endRef, &w->position.x, endPos, filter, path,
                                             &count, kMaxPathPolys);
    // For a target that cannot be reached Detour still reports success, with a path to the polygon
    // nearest it; a path longer than the buffer is cut short. The last polygon gives both away.
    if (dtStatusFailed(status) || count == 0 || path[count - 1] != endRef) return false;
    impl_->crowd->SetPath(impl_->entries[agent.slot_].crowdIndex, {endPos[0], endPos[1], endPos[2]},
                          path, count);
    agent.hasPath_ = true;
    // The point on the mesh, which may lie up to the search extents away from the target asked
    // for.
    agent.destination_ = {endPos[0], endPos[1], endPos[2]};
    return true;
}

void NavigationWorld::ResetPath(NavigationAgent& agent) {
    // Without a path the crowd has no target for it either: an enemy standing idle asks every
    // step, at no cost.
    if (!agent.hasPath_) return;
    if (impl_->AgentOf(agent) != nullptr)
        impl_->crowd->Stop(impl_->entries[agent.slot_].crowdIndex);
    agent.hasPath_ = false;
}

Vector3 NavigationWorld::Velocity(const NavigationAgent& agent) const {
    const Crowd::Walker* w = impl_->AgentOf(agent);
    return w != nullptr ? w->velocity : Vector3{0, 0, 0};
}

bool NavigationWorld::OnMesh(const NavigationAgent& agent) const {
    return impl_->AgentOf(agent) != nullptr;
}
