#include "engine/navigation/Crowd.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

namespace {

// How far a walker looks out for others, in radii: far enough to steer round a walker coming
// the other way in time, near enough that its nearest few are the ones that matter.
constexpr float kLookOutRadii = 4;
// How far ahead a walker checks whether it can cut across to a later corner, in radii.
constexpr float kShortcutRadii = 30;
constexpr float kSeparationWeight = 2;
// A walker checks whether its corridor can be straightened this often (one walker an update).
constexpr float kTopologySeconds = 0.5f;
// Walkers that overlap are pushed apart by this share of the overlap, a few rounds an update.
constexpr float kPushShare = 0.7f;
constexpr int kPushRounds = 4;
// Overlaps up to this deep (metres) are let be, so that a press standing shoulder to shoulder
// stands still instead of trembling by fractions of a millimetre.
constexpr float kPushSlop = 0.02f;
constexpr int kMaxObstacleSegments = 8;
constexpr float kStill = 1e-4f;  // slower than this (metres a second) is standing

float Flat(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

Vector3 Corner(const Crowd::Walker& w, int i) {
    return {w.corners[i * 3], w.corners[i * 3 + 1], w.corners[i * 3 + 2]};
}

uint32_t CellHash(int x, int z, uint32_t mask) {
    return (uint32_t(x) * 73856093u ^ uint32_t(z) * 19349663u) & mask;
}

}  // namespace

Crowd::Crowd(dtNavMeshQuery& query, const dtQueryFilter& filter, int capacity, int maxPath)
    : query_(query), filter_(filter), walkers_(size_t(capacity)) {
    for (Walker& w : walkers_) w.corridor.init(maxPath);
    for (int i = capacity - 1; i >= 0; --i) free_.push_back(i);
    avoider_ = dtAllocObstacleAvoidanceQuery();
    avoider_->init(kMaxNeighbours, kMaxObstacleSegments);
    avoidance_.velBias = 0.4f;
    avoidance_.weightDesVel = 2;
    avoidance_.weightCurVel = 0.75f;
    avoidance_.weightSide = 0.75f;
    avoidance_.weightToi = 2.5f;
    avoidance_.horizTime = 2.5f;
    avoidance_.gridSize = 33;
    avoidance_.adaptiveDivs = 5;
    avoidance_.adaptiveRings = 2;
    avoidance_.adaptiveDepth = 1;
}

Crowd::~Crowd() {
    dtFreeObstacleAvoidanceQuery(avoider_);
}

int Crowd::Add(dtPolyRef ref, const Vector3& position, const Params& params) {
    if (free_.empty()) return -1;
    const int index = free_.back();
    free_.pop_back();
    Walker& w = walkers_[size_t(index)];
    w.active = true;
    w.hasPath = false;
    w.params = params;
    w.lookOut = params.radius * kLookOutRadii;
    w.position = position;
    w.velocity = w.desired = w.planned = w.push = Vector3{0, 0, 0};
    w.desiredSpeed = 0;
    w.sinceTopologyCheck = 0;
    w.corridor.reset(ref, &w.position.x);
    w.boundary.reset();
    w.boundaryKnown = false;
    w.neighbourCount = 0;
    w.cornerCount = 0;
    ++count_;
    return index;
}

void Crowd::Remove(int index) {
    Walker& w = walkers_[size_t(index)];
    if (!w.active) return;
    w.active = false;
    free_.push_back(index);
    --count_;
}

void Crowd::SetPath(int index, const Vector3& target, const dtPolyRef* path, int count) {
    Walker& w = walkers_[size_t(index)];
    w.corridor.setCorridor(&target.x, path, count);
    w.boundaryKnown = false;
    w.hasPath = true;
}

void Crowd::Stop(int index) {
    Walker& w = walkers_[size_t(index)];
    w.hasPath = false;
    w.desired = Vector3{0, 0, 0};
    w.corridor.reset(w.corridor.getFirstPoly(), &w.position.x);
    w.cornerCount = 0;
}

const Crowd::Walker* Crowd::Get(int index) const {
    if (index < 0 || index >= int(walkers_.size())) return nullptr;
    const Walker& w = walkers_[size_t(index)];
    return w.active ? &w : nullptr;
}

void Crowd::FindNeighbours() {
    // Cells as wide as the widest look-out: the others a walker looks for are in the 3×3 cells
    // round its own. A standing walker looks only for those that could touch it, in the 2×2
    // cells nearest its place in its own.
    float cellSize = 0.01f, widest = 0;
    for (int i : live_) {
        cellSize = std::max(cellSize, walkers_[size_t(i)].lookOut);
        widest = std::max(widest, walkers_[size_t(i)].params.radius);
    }
    const float touching = std::min(2 * widest, cellSize / 2);
    uint32_t buckets = 1;
    while (buckets < 2 * live_.size()) buckets <<= 1;
    const uint32_t mask = buckets - 1;
    const float perCell = 1 / cellSize;
    auto cellOf = [perCell](float v) { return int(std::floor(v * perCell)); };

    bucketStart_.assign(buckets + 1, 0);
    cellOf_.resize(live_.size());
    for (size_t k = 0; k < live_.size(); ++k) {
        const Vector3& p = walkers_[size_t(live_[k])].position;
        cellOf_[k] = {cellOf(p.x), cellOf(p.z)};
        ++bucketStart_[CellHash(cellOf_[k].x, cellOf_[k].z, mask) + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    inBuckets_.resize(live_.size());
    filled_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (size_t k = 0; k < live_.size(); ++k) {
        const uint32_t b = CellHash(cellOf_[k].x, cellOf_[k].z, mask);
        const Walker& w = walkers_[size_t(live_[k])];
        inBuckets_[size_t(filled_[b]++)] = {live_[k], cellOf_[k], w.position, w.params.height / 2};
    }

    for (size_t k = 0; k < live_.size(); ++k) {
        const int i = live_[k];
        Walker& w = walkers_[size_t(i)];
        // Gathered here and written once: the walker's own list would be read back from
        // memory for every one looked at.
        int found[kMaxNeighbours], count = 0;
        float distances[kMaxNeighbours];
        const Vector3 at = w.position;
        const float reach = w.hasPath ? w.lookOut : std::min(w.lookOut, touching);
        const float halfHeight = w.params.height / 2, reach2 = reach * reach;
        int fromX = -1, toX = 1, fromZ = -1, toZ = 1;
        if (!w.hasPath) {
            const bool east = at.x * perCell - float(cellOf_[k].x) >= 0.5f;
            const bool north = at.z * perCell - float(cellOf_[k].z) >= 0.5f;
            fromX = east ? 0 : -1;
            toX = fromX + 1;
            fromZ = north ? 0 : -1;
            toZ = fromZ + 1;
        }
        for (int dz = fromZ; dz <= toZ; ++dz)
            for (int dx = fromX; dx <= toX; ++dx) {
                // A bucket may hold other cells too: only this cell's walkers are looked at,
                // so that no walker is met twice.
                const Cell cell{cellOf_[k].x + dx, cellOf_[k].z + dz};
                const uint32_t b = CellHash(cell.x, cell.z, mask);
                for (int e = bucketStart_[b]; e < bucketStart_[b + 1]; ++e) {
                    const Entry& entry = inBuckets_[size_t(e)];
                    if (entry.walker == i || entry.cell.x != cell.x || entry.cell.z != cell.z)
                        continue;
                    const Vector3 gap = at - entry.position;
                    const float d2 = gap.x * gap.x + gap.z * gap.z;
                    if (d2 > reach2 || std::fabs(gap.y) >= halfHeight + entry.halfHeight) continue;
                    // Kept nearest first; a full list takes only one nearer than its last.
                    int slot = count;
                    if (slot == kMaxNeighbours) {
                        if (d2 >= distances[slot - 1]) continue;
                        --slot;
                    } else {
                        ++count;
                    }
                    for (; slot > 0 && distances[slot - 1] > d2; --slot) {
                        distances[slot] = distances[slot - 1];
                        found[slot] = found[slot - 1];
                    }
                    distances[slot] = d2;
                    found[slot] = entry.walker;
                }
            }
        std::copy(found, found + count, w.neighbours);
        w.neighbourCount = count;
    }
}

void Crowd::Steer(Walker& w) {
    w.cornerCount = w.corridor.findCorners(w.corners, w.cornerFlags, w.cornerPolys, kMaxCorners,
                                           &query_, &filter_);
    if (w.cornerCount == 0) {
        w.desired = Vector3{0, 0, 0};
        w.desiredSpeed = 0;
        return;
    }
    // Cut across to the corner after next when nothing stands in the way; the corridor is
    // shorter from the next update on. With the end in sight there is nothing to cut.
    if (!(w.cornerFlags[0] & DT_STRAIGHTPATH_END))
        w.corridor.optimizePathVisibility(&w.corners[std::min(1, w.cornerCount - 1) * 3],
                                          w.params.radius * kShortcutRadii, &query_, &filter_);

    // Towards the next corner, leaning towards the one after it so that the turn starts early.
    Vector3 toNext = Corner(w, 0) - w.position,
            toAfter = Corner(w, std::min(1, w.cornerCount - 1)) - w.position;
    toNext.y = toAfter.y = 0;
    const float nextDistance = Flat(toNext), afterDistance = Flat(toAfter);
    if (afterDistance > 1e-3f) toAfter /= afterDistance;
    Vector3 heading = toNext - toAfter * (nextDistance * 0.5f);
    const float length = Flat(heading);
    heading = length > 1e-6f ? heading / length : Vector3{0, 0, 0};

    // Slowing down over the last two radii of the path.
    float speedScale = 1;
    const int last = w.cornerCount - 1;
    if (w.cornerFlags[last] & DT_STRAIGHTPATH_END) {
        Vector3 toEnd = Corner(w, last) - w.position;
        speedScale = std::min(Flat(toEnd) / (w.params.radius * 2), 1.0f);
    }
    w.desiredSpeed = w.params.maxSpeed;
    w.desired = heading * (w.desiredSpeed * speedScale);

    // Keeping off the neighbours, more the nearer they are.
    Vector3 away{0, 0, 0};
    int pushing = 0;
    for (int n = 0; n < w.neighbourCount; ++n) {
        const Walker& other = walkers_[size_t(w.neighbours[n])];
        Vector3 gap = w.position - other.position;
        gap.y = 0;
        const float d2 = gap.x * gap.x + gap.z * gap.z;
        if (d2 < 1e-5f) continue;
        const float d = std::sqrt(d2), share = d / w.lookOut;
        away += gap * (kSeparationWeight * (1 - share * share) / d);
        ++pushing;
    }
    if (pushing > 0) {
        w.desired += away / float(pushing);
        const float speed2 = glm::dot(w.desired, w.desired);
        const float most2 = w.desiredSpeed * w.desiredSpeed;
        if (speed2 > most2) w.desired *= most2 / speed2;
    }
}

void Crowd::PlanVelocity(Walker& w) {
    if (!w.boundaryKnown ||
        Flat(w.position - Vector3{w.boundary.getCenter()[0], w.position.y,
                                  w.boundary.getCenter()[2]}) > w.lookOut * 0.25f) {
        w.boundary.update(w.corridor.getFirstPoly(), &w.position.x, w.lookOut, &query_, &filter_);
        w.boundaryKnown = true;
    }
    avoider_->reset();
    for (int n = 0; n < w.neighbourCount; ++n) {
        const Walker& other = walkers_[size_t(w.neighbours[n])];
        // One standing counts less the overlap a standing press is let keep: shoulder to
        // shoulder with it is not yet a collision to steer out of.
        const bool standing = other.velocity == Vector3{0, 0, 0};
        avoider_->addCircle(&other.position.x, other.params.radius - (standing ? kPushSlop : 0),
                            &other.velocity.x, &other.desired.x);
    }
    for (int s = 0; s < w.boundary.getSegmentCount(); ++s) {
        const float* segment = w.boundary.getSegment(s);
        if (dtTriArea2D(&w.position.x, segment, segment + 3) < 0) continue;  // faces away
        avoider_->addSegment(segment, segment + 3);
    }
    if (avoider_->getObstacleCircleCount() == 0 && avoider_->getObstacleSegmentCount() == 0) {
        w.planned = w.desired;
        return;
    }
    avoider_->sampleVelocityAdaptive(&w.position.x, w.params.radius, w.desiredSpeed, &w.velocity.x,
                                     &w.desired.x, &w.planned.x, &avoidance_, nullptr);
}

void Crowd::PushApart() {
    for (int round = 0; round < kPushRounds; ++round) {
        for (int i : live_) {
            Walker& w = walkers_[size_t(i)];
            // Each pair pushes itself apart by a share of its overlap: summed, so that a walker
            // pressed on all sides still holds its ground.
            w.push = Vector3{0, 0, 0};
            for (int n = 0; n < w.neighbourCount; ++n) {
                const int j = w.neighbours[n];
                const Walker& other = walkers_[size_t(j)];
                Vector3 gap = w.position - other.position;
                gap.y = 0;
                const float reach = w.params.radius + other.params.radius - kPushSlop;
                const float d2 = gap.x * gap.x + gap.z * gap.z;
                if (d2 > reach * reach) continue;
                const float d = std::sqrt(d2);
                if (d < 1e-4f) {
                    // One on top of the other: each steps off to its own side.
                    Vector3 side{w.desired.z, 0, -w.desired.x};
                    if (side == Vector3{0, 0, 0}) side = {1, 0, 0};
                    w.push += (i > j ? -side : side) * 0.01f;
                } else {
                    w.push += gap * ((reach - d) * 0.5f * kPushShare / d);
                }
            }
        }
        for (int i : live_) walkers_[size_t(i)].position += walkers_[size_t(i)].push;
    }
}

void Crowd::Update(float dt) {
    live_.clear();
    for (int i = 0; i < int(walkers_.size()); ++i)
        if (walkers_[size_t(i)].active) live_.push_back(i);
    if (live_.empty()) return;
    FindNeighbours();

    // Once in a while the walker that waited longest has its corridor straightened.
    Walker* longest = nullptr;
    for (int i : live_) {
        Walker& w = walkers_[size_t(i)];
        if (!w.hasPath) continue;
        w.sinceTopologyCheck += dt;
        if (w.sinceTopologyCheck >= kTopologySeconds &&
            (!longest || w.sinceTopologyCheck > longest->sinceTopologyCheck))
            longest = &w;
    }
    if (longest) {
        longest->corridor.optimizePathTopology(&query_, &filter_);
        longest->sinceTopologyCheck = 0;
    }

    // Each phase for all before the next, so that no walker sees another half way through.
    for (int i : live_)
        if (walkers_[size_t(i)].hasPath) Steer(walkers_[size_t(i)]);
    for (int i : live_) {
        Walker& w = walkers_[size_t(i)];
        if (w.hasPath)
            PlanVelocity(w);
        else
            w.planned = Vector3{0, 0, 0};
    }
    for (int i : live_) {
        Walker& w = walkers_[size_t(i)];
        // Towards the planned velocity, no faster than the walker can change its pace.
        Vector3 change = w.planned - w.velocity;
        const float most = w.params.maxAcceleration * dt, size = glm::length(change);
        if (size > most) change *= most / size;
        w.velocity += change;
        if (glm::length(w.velocity) > kStill)
            w.position += w.velocity * dt;
        else
            w.velocity = Vector3{0, 0, 0};
    }

    PushApart();

    // Every move kept on the mesh; a walker that has not moved stays as it is.
    for (int i : live_) {
        Walker& w = walkers_[size_t(i)];
        const float* at = w.corridor.getPos();
        if (w.position.x == at[0] && w.position.y == at[1] && w.position.z == at[2]) continue;
        w.corridor.movePosition(&w.position.x, &query_, &filter_);
        w.position = {w.corridor.getPos()[0], w.corridor.getPos()[1], w.corridor.getPos()[2]};
        if (!w.hasPath) w.corridor.reset(w.corridor.getFirstPoly(), &w.position.x);
    }
}
