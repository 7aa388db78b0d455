#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "platform/Behaviour.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

namespace {

// Broadphase groups decide which Bullet objects can ever meet. Solid colliders never meet each
// other (nothing would come of it), bodies never meet triggers (their colliders do that), and a
// body's own colliders, which ride along with it, meet only triggers and rays.
constexpr int kSolid = 1 << 6;    // a solid collider that physics never moves
constexpr int kTrigger = 1 << 7;  // a trigger collider
constexpr int kRiding = 1 << 8;   // a solid collider carried by a simulated body
constexpr int kBody = 1 << 9;     // a simulated body: the compound of its solid colliders
constexpr int kRay = 1 << 10;

int MaskOf(int group) {
    switch (group) {
        case kSolid:
            return kTrigger | kBody | kRay;
        case kTrigger:
            return kSolid | kTrigger | kRiding | kRay;
        case kRiding:
            return kTrigger | kRay;
        default:
            return kSolid | kBody;
    }
}

constexpr float kGravity = -9.81f;
constexpr float kMinExtent = 1e-4f;  // Bullet needs a volume, however thin
constexpr float kFarthestRay = 1e6f;
constexpr float kBoundsSlack = 0.5f;  // metres round a moving collider's broadphase box
constexpr float kAngularDamping = 0.05f;
// A body that has moved slower than this (metres and radians a second) for kRestSteps steps in
// a row, with nothing pushing it, rests: Bullet leaves it out of its steps until something
// touches, moves or drives it again.
constexpr float kRestSpeed = 1e-3f;
constexpr int kRestSteps = 5;

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// A world (or body-relative) placement, accumulated the way Transform composes its parents.
struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};

    void Append(const Transform& t) {
        position += rotation * (scale * t.localPosition);
        rotation = rotation * t.localRotation;
        scale *= t.localScale;
    }
    // Where a point given in these local units lands.
    Vector3 Apply(const Vector3& local) const { return position + rotation * (scale * local); }
    bool Finite() const {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(position[i]) || !std::isfinite(scale[i])) return false;
        return std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
               std::isfinite(rotation.z) && std::isfinite(rotation.w);
    }
    bool operator==(const Pose& o) const {
        return position == o.position && rotation == o.rotation && scale == o.scale;
    }
};

btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(Bt(glm::normalize(rotation)), Bt(position));
}

// A negative or non-finite dimension is an authoring mistake: it is read as its absolute
// value, or as nothing, and reported once.
float Dimension(float v, bool& bad) {
    if (!std::isfinite(v)) {
        bad = true;
        return 0;
    }
    if (v < 0) bad = true;
    return std::abs(v);
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s, const Vector3& scale,
                                            bool& bad) {
    Vector3 k = glm::abs(scale);
    switch (s.kind) {
        case Collider::Shape::Kind::Box: {
            btVector3 half;
            for (int i = 0; i < 3; ++i)
                half[i] = std::max(0.5f * Dimension(s.size[i], bad) * k[i], kMinExtent);
            return std::make_unique<btBoxShape>(half);
        }
        case Collider::Shape::Kind::Sphere: {
            float r = Dimension(s.radius, bad) * std::max({k.x, k.y, k.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case Collider::Shape::Kind::Capsule:
            break;
    }
    float r = std::max(Dimension(s.radius, bad) * std::max(k.x, k.z), kMinExtent);
    float h = Dimension(s.height, bad) * k.y;
    return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
}

// Only simulated bodies need contacts; trigger overlaps are tested on their own, on demand.
void BodyPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                   const btDispatcherInfo& info) {
    if ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kBody)
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct OverlapTest : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0) overlapping = true;
        return 0;
    }
};

// A collider's volume as Bullet holds it (placed, scaled, with its center applied), for
// answering overlap questions whose answer is plain before asking Bullet's narrow phase, which
// for one shape deep inside another runs its costliest search.
struct Volume {
    Collider::Shape::Kind kind;
    btVector3 center;
    btMatrix3x3 basis;  // columns: the volume's own axes
    btVector3 half;     // box
    btScalar radius = 0;
    btScalar halfHeight = 0;  // capsule: of its axis, along column 1

    Volume(Collider::Shape::Kind k, const btCollisionObject& object) : kind(k) {
        const btTransform& t = object.getWorldTransform();
        center = t.getOrigin();
        basis = t.getBasis();
        const btCollisionShape* shape = object.getCollisionShape();
        switch (kind) {
            case Collider::Shape::Kind::Box:
                half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                break;
            case Collider::Shape::Kind::Sphere:
                radius = static_cast<const btSphereShape*>(shape)->getRadius();
                break;
            case Collider::Shape::Kind::Capsule:
                radius = static_cast<const btCapsuleShape*>(shape)->getRadius();
                halfHeight = static_cast<const btCapsuleShape*>(shape)->getHalfHeight();
                break;
        }
    }

    // Half the volume's length along a unit axis.
    btScalar Extent(const btVector3& axis) const {
        switch (kind) {
            case Collider::Shape::Kind::Box: {
                btScalar e = 0;
                for (int i = 0; i < 3; ++i) e += half[i] * btFabs(basis.getColumn(i).dot(axis));
                return e;
            }
            case Collider::Shape::Kind::Sphere:
                return radius;
            case Collider::Shape::Kind::Capsule:
                break;
        }
        return halfHeight * btFabs(basis.getColumn(1).dot(axis)) + radius;
    }

    // The point of the capsule's axis (or the sphere's center) nearest `p`.
    btVector3 Core(const btVector3& p) const {
        if (kind == Collider::Shape::Kind::Sphere) return center;
        const btVector3 up = basis.getColumn(1);
        return center + up * btClamped((p - center).dot(up), -halfHeight, halfHeight);
    }

    // The point nearest `toward` that lies at least `depth` inside; false when nothing does.
    bool Deepest(const btVector3& toward, btScalar depth, btVector3& out) const {
        if (kind == Collider::Shape::Kind::Box) {
            btVector3 local = (toward - center) * basis;
            for (int i = 0; i < 3; ++i) {
                const btScalar room = half[i] - depth;
                if (room < 0) return false;
                local[i] = btClamped(local[i], -room, room);
            }
            out = center + basis * local;
            return true;
        }
        const btScalar room = radius - depth;
        if (room < 0) return false;
        const btVector3 core = Core(toward);
        const btVector3 d = toward - core;
        const btScalar length = d.length();
        out = length <= room ? toward : core + d * (room / length);
        return true;
    }

    // Whether every point of the segment from `a` to `b` lies more than `gap` away.
    bool Misses(const btVector3& a, const btVector3& b, btScalar gap) const {
        switch (kind) {
            case Collider::Shape::Kind::Box: {
                // Clipped against the box grown by `gap`, nothing of the segment is left.
                const btVector3 from = (a - center) * basis, step = (b - center) * basis - from;
                btScalar enter = 0, leave = 1;
                for (int i = 0; i < 3; ++i) {
                    const btScalar reach = half[i] + gap;
                    if (btFabs(step[i]) < SIMD_EPSILON) {
                        if (btFabs(from[i]) > reach) return true;
                        continue;
                    }
                    btScalar t0 = (-reach - from[i]) / step[i], t1 = (reach - from[i]) / step[i];
                    if (t0 > t1) std::swap(t0, t1);
                    enter = std::max(enter, t0);
                    leave = std::min(leave, t1);
                    if (enter > leave) return true;
                }
                return false;
            }
            case Collider::Shape::Kind::Sphere:
                return SegmentDistance(a, b, center, center) > radius + gap;
            case Collider::Shape::Kind::Capsule:
                break;
        }
        const btVector3 up = basis.getColumn(1) * halfHeight;
        return SegmentDistance(a, b, center - up, center + up) > radius + gap;
    }

    // The distance between the segments a0-a1 and b0-b1 (either may be a point).
    static btScalar SegmentDistance(const btVector3& a0, const btVector3& a1, const btVector3& b0,
                                    const btVector3& b1) {
        const btVector3 u = a1 - a0, v = b1 - b0, w = a0 - b0;
        const btScalar uu = u.dot(u), uv = u.dot(v), vv = v.dot(v), uw = u.dot(w), vw = v.dot(w);
        btScalar s = 0, t = 0;
        if (uu <= SIMD_EPSILON) {
            if (vv > SIMD_EPSILON) t = btClamped(vw / vv, btScalar(0), btScalar(1));
        } else if (vv <= SIMD_EPSILON) {
            s = btClamped(-uw / uu, btScalar(0), btScalar(1));
        } else {
            const btScalar det = uu * vv - uv * uv;
            if (det > SIMD_EPSILON * uu * vv)
                s = btClamped((uv * vw - vv * uw) / det, btScalar(0), btScalar(1));
            t = (uv * s + vw) / vv;
            if (t < 0) {
                t = 0;
                s = btClamped(-uw / uu, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((uv - uw) / uu, btScalar(0), btScalar(1));
            }
        }
        return (w + u * s - v * t).length();
    }

    // Whether `p` lies at least `depth` inside.
    bool Holds(const btVector3& p, btScalar depth) const {
        if (kind == Collider::Shape::Kind::Box) {
            const btVector3 local = (p - center) * basis;
            for (int i = 0; i < 3; ++i)
                if (btFabs(local[i]) > half[i] - depth) return false;
            return true;
        }
        return radius - depth >= 0 && (p - Core(p)).length() <= radius - depth;
    }
};

enum class Overlap { No, Yes, Unsure };

// A sure answer when the two volumes share a ball deeper than Bullet's rounding of box edges
// (its collision margin, at most 0.04) or lie apart along some axis by more than its
// tolerance; near the boundary, Unsure, for Bullet to decide.
Overlap QuickOverlap(const Volume& a, const Volume& b) {
    constexpr btScalar kSureDepth = 0.05f;
    constexpr btScalar kSureGap = 1e-3f;
    btVector3 p;
    if (a.Deepest(b.center, kSureDepth, p) && b.Holds(p, kSureDepth)) return Overlap::Yes;
    if (b.Deepest(a.center, kSureDepth, p) && a.Holds(p, kSureDepth)) return Overlap::Yes;
    const btVector3 between = b.center - a.center;
    auto apart = [&](const btVector3& axis) {
        return btFabs(between.dot(axis)) - a.Extent(axis) - b.Extent(axis) > kSureGap;
    };
    const btScalar distance = between.length();
    if (distance > 0 && apart(between / distance)) return Overlap::No;
    for (const Volume* v : {&a, &b}) {
        if (v->kind == Collider::Shape::Kind::Sphere) continue;
        for (int i = 0; i < 3; ++i)
            if (apart(v->basis.getColumn(i))) return Overlap::No;
    }
    return Overlap::Unsure;
}

// The local values of a transform as a sync last read them, shared by every collider at or
// below it: a sync compares each transform once, however many colliders hang under it, and a
// collider then only asks whether any transform on its chain changed since it was settled.
struct Seen {
    struct Local {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const Transform* transform = nullptr;  // null: a free place
    Local local;
    uint64_t checkedAt = 0;  // the sync that last compared them
    uint64_t changedAt = 0;  // the sync that last found them changed
    uint32_t slot = 0;       // the transform's handle slot
    uint32_t holders = 0;    // colliders whose chains take it in

    // Compared as stored, as the world's pose cache compares them, so that writing the same
    // value again (or the same NaN) is no change.
    static bool Same(const Local& l, const Transform& t) {
        return std::memcmp(&l.position, &t.localPosition, sizeof l.position) == 0 &&
               std::memcmp(&l.rotation, &t.localRotation, sizeof l.rotation) == 0 &&
               std::memcmp(&l.scale, &t.localScale, sizeof l.scale) == 0;
    }
    void Take(const Transform& t, uint64_t sync) {
        local = {t.localPosition, t.localRotation, t.localScale};
        changedAt = sync;
    }
    // Brings the record up to the transform as it stands; the sync at which it last changed.
    uint64_t Check(uint64_t sync) {
        if (checkedAt != sync) {
            checkedAt = sync;
            if (!Same(local, *transform)) Take(*transform, sync);
        }
        return changedAt;
    }
};

// The transforms on the colliders' chains, each in as long as a joined collider's chain takes
// it in: while the hierarchy stays as it is, every one of them is live (a transform goes only
// with its object, and the colliders at and below it leave first).
struct SeenTable {
    std::vector<Seen> places;
    std::vector<uint32_t> placeOf;  // by transform handle slot; UINT32_MAX: none
    std::vector<uint32_t> free;

    // Its place, taken in by one more chain.
    uint32_t Hold(const Transform& t, uint64_t sync) {
        const uint32_t slot = t.handle().index;
        if (placeOf.size() <= slot) placeOf.resize(slot + 1, UINT32_MAX);
        if (placeOf[slot] == UINT32_MAX) {
            if (free.empty()) {
                free.push_back(uint32_t(places.size()));
                places.emplace_back();
            }
            placeOf[slot] = free.back();
            free.pop_back();
            Seen& s = places[placeOf[slot]];
            s.transform = &t;
            s.slot = slot;
            s.checkedAt = sync;
            s.Take(t, sync);
        }
        Seen& s = places[placeOf[slot]];
        ++s.holders;
        s.Check(sync);
        return placeOf[slot];
    }
    void Release(uint32_t place) {
        Seen& s = places[place];
        if (--s.holders > 0) return;
        placeOf[s.slot] = UINT32_MAX;
        s.transform = nullptr;
        free.push_back(place);
    }
    void Clear() {
        places.clear();
        placeOf.clear();
        free.clear();
    }
};

// What a collider's last sync settled on: the transforms from its own up and its own fields.
// When none of those transforms changed since, its fields read as they did, and neither the
// hierarchy nor the bodies changed, Bullet holds the collider where it is now. Kept in one
// array by slot, apart from the entries, so that a sync over colliders that have not moved
// reads two lines of it for each and little else: what every check reads comes first.
struct alignas(64) Settled {
    // Deeper colliders, and those under a transform with no handle, are looked at afresh
    // every sync.
    static constexpr int kChain = 6;
    // Where its sizes are read: the fields of the three collider classes (whose shape() no
    // class below them can change), as stored, or else shape().
    enum class Sizes : uint8_t { Asked, Box, Sphere, Capsule };

    bool live = false;     // a collider is joined in this slot
    bool carried = false;  // its entry's `carried`, for the syncs that visit only those
    bool held = false;     // what follows describes the collider as Bullet holds it
    bool isTrigger = false;
    uint8_t depth = 0;
    Sizes sizes = Sizes::Asked;
    const Collider* collider = nullptr;
    uint64_t hierarchy = 0, bodies = 0;
    uint64_t settledAt = 0;       // the sync that recorded it
    uint32_t chain[kChain] = {};  // places in the table of seen transforms, its own first
    Vector3 center{0, 0, 0};
    Collider::Shape shape;

    static bool Same(const float& a, const float& b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }

    // `moved`: some transform in `seen` changed at this sync; when none did, every chain held
    // at the last sync holds still.
    bool Holds(std::vector<Seen>& seen, uint64_t sync, bool moved, uint64_t hierarchyNow,
               uint64_t bodiesNow) const {
        if (!held || hierarchy != hierarchyNow || bodies != bodiesNow) return false;
        if (moved)
            for (int i = 0; i < depth; ++i)
                if (seen[chain[i]].Check(sync) > settledAt) return false;
        if (collider->isTrigger != isTrigger ||
            std::memcmp(&collider->center, &center, sizeof center) != 0)
            return false;
        switch (sizes) {
            case Sizes::Box:
                return std::memcmp(&static_cast<const BoxCollider*>(collider)->size, &shape.size,
                                   sizeof shape.size) == 0;
            case Sizes::Sphere:
                return Same(static_cast<const SphereCollider*>(collider)->radius, shape.radius);
            case Sizes::Capsule: {
                const auto* capsule = static_cast<const CapsuleCollider*>(collider);
                return Same(capsule->radius, shape.radius) && Same(capsule->height, shape.height);
            }
            case Sizes::Asked:
                break;
        }
        return collider->shape() == shape;
    }

    static Sizes SizesOf(const Collider& c) {
        if (dynamic_cast<const BoxCollider*>(&c)) return Sizes::Box;
        if (dynamic_cast<const SphereCollider*>(&c)) return Sizes::Sphere;
        if (dynamic_cast<const CapsuleCollider*>(&c)) return Sizes::Capsule;
        return Sizes::Asked;
    }

    // Lets go of the chain it took in.
    void Release(SeenTable& table) {
        for (int i = 0; i < depth; ++i) table.Release(chain[i]);
        depth = 0;
    }

    // A chain taken in whole under the hierarchy as it stands is the chain still, and the
    // collider's class never changes.
    void Record(const Collider& c, const Transform& t, SeenTable& table, uint64_t sync,
                uint64_t hierarchyNow, uint64_t bodiesNow) {
        if (depth == 0 || hierarchy != hierarchyNow) {
            Release(table);
            hierarchy = 0;
            for (const Transform* up = &t; up; up = up->parent()) {
                if (depth == kChain || up->handle().index == 0) {
                    held = false;
                    return;
                }
                chain[depth++] = table.Hold(*up, sync);
            }
            sizes = SizesOf(c);
        }
        collider = &c;
        isTrigger = c.isTrigger;
        center = c.center;
        shape = c.shape();
        settledAt = sync;
        hierarchy = hierarchyNow;
        bodies = bodiesNow;
        held = true;
    }

    // The collider a check of this record reads, asked for ahead of it.
    void Prefetch() const {
        if (held) __builtin_prefetch(collider);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    struct ColliderEntry {
        Collider* collider = nullptr;          // null: a free slot
        const Transform* transform = nullptr;  // the collider's, kept to spare the walk to it
        uint64_t serial = 0;  // new on every registration, so old pairs never match
        btCollisionObject object;
        std::unique_ptr<btCollisionShape> shape;
        Collider::Shape builtShape;
        Vector3 builtScale{0, 0, 0};
        Pose pose;               // of the object, as last given to Bullet
        uint64_t poseStamp = 0;  // the world's stamp of that pose; 0: none yet
        Vector3 center{0, 0, 0};
        uint64_t movedAt = 0;  // the sync that last changed its place or shape
        int group = 0;         // 0: not in the Bullet world
        int body = -1;         // slot of the live rigid body it belongs to
        int compoundOf = -1;   // slot of the simulated body whose compound holds the shape
        btTransform child;     // its place in that compound
        // The box the broadphase holds for it: its bounds with slack all round, so that a
        // collider moving a little each step leaves the broadphase trees alone.
        btVector3 slackMin, slackMax;
        bool slack = false;
        // Its bounds when last worked out and where it stood then; while it keeps its rotation
        // and shape, its bounds move with it.
        btVector3 boundsMin, boundsMax, boundsOrigin;
        bool bounds = false;
        bool warned = false;
        // The body found for it, and whether a simulated body carries it (its own or one further
        // up), good while neither the hierarchy nor the bodies changed.
        uint64_t bodyFoundAtHierarchy = 0, bodyFoundAtBodies = 0;
        int bodyFound = -1;
        bool carried = false;
    };

    struct BodyEntry {
        Rigidbody* rb = nullptr;  // null: a free slot
        btCompoundShape compound{false};
        std::unique_ptr<btRigidBody> body;
        bool simulated = false;  // in the dynamics world
        bool dirty = true;       // compound or mass changed: mass properties need refreshing
        float appliedMass = 0;
        bool appliedFreeze = false;
        bool hasWritten = false;  // `written` holds the pose physics last gave the Transform
        Pose written;
        bool warned = false;
        int stillSteps = 0;  // steps in a row it has moved slower than kRestSpeed
        bool appliedGravity = true;
    };

    // Two colliders, named by their registrations.
    struct Pair {
        uint64_t first, second;  // first < second
        int firstSlot, secondSlot;
        bool operator<(const Pair& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
        bool Same(const Pair& o) const { return first == o.first && second == o.second; }
    };
    // Whether a pair of colliders overlapped when last tested; still true until one moves.
    struct Test {
        Pair pair;
        uint64_t at;
        bool overlapping;
        bool operator<(const Test& o) const { return pair < o.pair; }
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Pair pair;
    };

    // Bullet's default pools hold 4,096 contact manifolds and algorithms, allocated and zeroed
    // with every world; a household scene touches a few dozen. Past the pool Bullet allocates.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }

    World& world;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<Settled> settled;  // by slot, beside `colliders`
    // Made afresh at the first sync after the hierarchy changed, when every collider is looked
    // at afresh anyway.
    SeenTable seen;
    uint64_t seenHierarchy = 0;
    bool movedUnseen = false;  // a transform changed at a sync of the carried colliders only
    std::vector<int> freeColliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<int> freeBodies;
    const TypeInfo* bodyType = nullptr;
    int liveColliders = 0, liveBodies = 0, simulatedBodies = 0;
    uint64_t bodiesVersion = 0;  // bumped whenever a body joins, leaves, starts or stops simulating
    uint64_t nextSerial = 1;
    uint64_t sync = 0;  // counts SyncColliders calls
    // A solid collider came, went, moved or changed since the last step: a resting body it may
    // have touched or held up wakes.
    bool solidsChanged = false;

    std::vector<Pair> pairs, found;  // this step's trigger pairs; scratch for the next
    std::vector<Test> tests, nextTests;
    std::vector<Event> events;
    std::vector<GameObject*> chain;
    // By handle index: the slot of a collider or body in the physics world, or -1.
    std::vector<int> joined;

    int JoinedSlot(const Component& c) const {
        const uint32_t i = c.handle().index;
        return i != 0 && i < joined.size() ? joined[i] : -1;
    }
    void SetJoined(const Component& c, int slot) {
        const uint32_t i = c.handle().index;
        if (i == 0) return;
        if (i >= joined.size()) joined.resize(i + 1, -1);
        joined[i] = slot;
    }

    explicit Impl(World& w) : world(w) {
        dispatcher.setNearCallback(BodyPairsOnly);
        dynamics.setGravity(btVector3(0, kGravity, 0));
        dynamics.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& e : colliders) {
            if (!e->collider) continue;
            if (e->group) dynamics.removeCollisionObject(&e->object);
        }
        for (auto& b : bodies) {
            if (b->simulated) dynamics.removeRigidBody(b->body.get());
        }
    }

    void Warn(ColliderEntry& e, const std::string& what) {
        if (e.warned) return;
        e.warned = true;
        world.Log(LogLevel::Warning, e.collider->type().name + " on '" +
                                         e.collider->gameObject().Path() + "' " + what);
    }

    // --- placement ---------------------------------------------------------------------------

    struct Placement {
        Pose world;     // the object
        int body = -1;  // nearest live rigid body on the object or an ancestor
        Pose local;     // the object relative to that body's object, its scale included
    };

    Pose WorldPose(const GameObject& object) const {
        const World::Pose& pose = world.PoseOf(object.transform());
        return {pose.position, pose.rotation, pose.scale};
    }

    Placement Place(GameObject& object) {
        Placement p;
        p.world = WorldPose(object);
        if (liveBodies == 0) return p;
        chain.clear();
        for (GameObject* o = &object; o && p.body < 0; o = o->parent()) {
            p.body = BodyOn(*o);
            if (p.body < 0)
                chain.push_back(o);
            else
                p.local.scale = world.PoseOf(o->transform()).scale;
        }
        if (p.body < 0) return p;
        for (size_t i = chain.size(); i-- > 0;) p.local.Append(chain[i]->transform());
        return p;
    }

    // The body a collider belongs to (and whether a simulated one carries it), looked up again
    // only after the hierarchy or the bodies changed.
    int BodyFor(ColliderEntry& e) {
        if (liveBodies == 0) {
            e.carried = false;
            return -1;
        }
        if (e.bodyFoundAtHierarchy != world.hierarchyVersion() ||
            e.bodyFoundAtBodies != bodiesVersion) {
            e.bodyFound = -1;
            e.carried = false;
            for (GameObject* o = &e.collider->gameObject(); o && !e.carried; o = o->parent()) {
                const int slot = BodyOn(*o);
                if (slot < 0) continue;
                if (e.bodyFound < 0) e.bodyFound = slot;
                e.carried = bodies[slot]->simulated;
            }
            e.bodyFoundAtHierarchy = world.hierarchyVersion();
            e.bodyFoundAtBodies = bodiesVersion;
        }
        return e.bodyFound;
    }

    // The slot of the live rigid body on `object` itself, or -1.
    int BodyOn(const GameObject& object) const {
        for (auto& c : object.components())
            if (&c->type() == bodyType) {
                if (int slot = JoinedSlot(*c); slot >= 0) return slot;
            }
        return -1;
    }

    // --- colliders ---------------------------------------------------------------------------

    int AddCollider(Collider& c) {
        int slot;
        if (freeColliders.empty()) {
            slot = int(colliders.size());
            colliders.push_back(std::make_unique<ColliderEntry>());
            settled.emplace_back();
        } else {
            slot = freeColliders.back();
            freeColliders.pop_back();
        }
        ColliderEntry& e = *colliders[slot];
        e.collider = &c;
        e.transform = &c.transform();
        e.serial = nextSerial++;
        e.group = 0;
        e.body = -1;
        e.compoundOf = -1;
        e.warned = false;
        e.poseStamp = 0;
        e.bodyFoundAtHierarchy = 0;
        e.bounds = false;
        e.object.setUserIndex(slot);
        settled[slot] = Settled{};
        settled[slot].live = true;
        ++liveColliders;
        return slot;
    }

    void RemoveCollider(int slot) {
        ColliderEntry& e = *colliders[slot];
        if (e.group == kSolid) solidsChanged = true;
        if (e.group) dynamics.removeCollisionObject(&e.object);
        LeaveCompound(e);
        std::erase_if(pairs,
                      [&](const Pair& p) { return p.first == e.serial || p.second == e.serial; });
        e.shape.reset();
        e.collider = nullptr;
        e.serial = 0;
        e.group = 0;
        e.body = -1;
        settled[slot].Release(seen);
        settled[slot] = Settled{};
        freeColliders.push_back(slot);
        --liveColliders;
    }

    void LeaveCompound(ColliderEntry& e) {
        if (e.compoundOf < 0) return;
        BodyEntry& b = *bodies[e.compoundOf];
        b.compound.removeChildShape(e.shape.get());
        b.dirty = true;
        e.compoundOf = -1;
    }

    // Every collider, or only those a simulated body carries: right after the simulation
    // moved its bodies nothing else can have moved. A collider whose transforms and fields
    // read as they did when it was last settled is passed by.
    void SyncColliders(bool carriedOnly = false) {
        constexpr size_t kAhead = 4;
        ++sync;
        World::PoseReadingPass reading(world);
        const uint64_t hierarchy = world.hierarchyVersion();
        bool moved = true;
        if (seenHierarchy != hierarchy) {
            seen.Clear();
            seenHierarchy = hierarchy;
            for (Settled& s : settled) s.held = false, s.depth = 0;
        } else {
            moved = false;
            for (Seen& t : seen.places)
                if (t.transform) moved |= t.Check(sync) == sync;
            // What moved at a sync that looked only at the carried colliders is looked for
            // again, under every collider, at the next sync that looks at them all.
            if (carriedOnly) {
                movedUnseen |= moved;
            } else {
                moved |= movedUnseen;
                movedUnseen = false;
            }
        }
        for (size_t i = 0; i < settled.size(); ++i) {
            if (i + kAhead < settled.size()) settled[i + kAhead].Prefetch();
            Settled& s = settled[i];
            if (!s.live || (carriedOnly && !s.carried) ||
                s.Holds(seen.places, sync, moved, hierarchy, bodiesVersion))
                continue;
            ColliderEntry& e = *colliders[i];
            const bool held = SyncCollider(e);
            s.carried = e.carried;
            if (held)
                s.Record(*e.collider, *e.transform, seen, sync, hierarchy, bodiesVersion);
            else
                s.held = false;
        }
    }

    // The broadphase box moves only once the collider's bounds leave it. Pairs and rays take
    // the box as a first sieve only; what they report is tested against the shape itself.
    void UpdateBounds(ColliderEntry& e) {
        const btVector3& origin = e.object.getWorldTransform().getOrigin();
        auto inSlack = [&e](const btVector3& lo, const btVector3& hi) {
            return e.slack && e.slackMin.x() <= lo.x() && e.slackMin.y() <= lo.y() &&
                   e.slackMin.z() <= lo.z() && hi.x() <= e.slackMax.x() &&
                   hi.y() <= e.slackMax.y() && hi.z() <= e.slackMax.z();
        };
        if (e.bounds) {
            // Well inside, beyond what rounding could make of the moved bounds: as the shape's
            // own bounds would say.
            const btVector3 moved = origin - e.boundsOrigin;
            const btVector3 lo = e.boundsMin + moved, hi = e.boundsMax + moved;
            btVector3 far = lo.absolute();
            far.setMax(hi.absolute());
            const btScalar sure = 1e-3f + 1e-5f * std::max({far.x(), far.y(), far.z()});
            const btVector3 margin(sure, sure, sure);
            if (inSlack(lo - margin, hi + margin)) return;
        }
        btVector3 lo, hi;
        e.object.getCollisionShape()->getAabb(e.object.getWorldTransform(), lo, hi);
        e.boundsMin = lo;
        e.boundsMax = hi;
        e.boundsOrigin = origin;
        e.bounds = true;
        if (inSlack(lo, hi)) return;
        const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
        e.slackMin = lo - slack;
        e.slackMax = hi + slack;
        e.slack = true;
        broadphase.setAabb(e.object.getBroadphaseHandle(), e.slackMin, e.slackMax, &dispatcher);
    }

    // False when the collider could not be placed and stays where it was.
    bool SyncCollider(ColliderEntry& e) {
        Collider& c = *e.collider;
        Placement p;
        p.body = BodyFor(e);
        uint64_t stamp = 0;
        const World::Pose& pose = world.PoseOf(*e.transform, stamp);
        const Collider::Shape shape = c.shape();
        const bool simulated = p.body >= 0 && bodies[p.body]->simulated;
        const int group = c.isTrigger ? kTrigger : simulated ? kRiding : kSolid;
        const int compound = group == kRiding ? p.body : -1;
        // Nothing on the way up from the object changed, nor the collider itself: all as it was.
        if (stamp == e.poseStamp && group == e.group && compound == e.compoundOf &&
            p.body == e.body && c.center == e.center && shape == e.builtShape)
            return true;
        p.world = {pose.position, pose.rotation, pose.scale};
        if (!p.world.Finite()) {
            Warn(e, "has a non-finite position, rotation or scale; it stays where it was");
            return false;
        }
        bool reshaped = !e.shape || !(shape == e.builtShape) || p.world.scale != e.builtScale;
        bool moved = reshaped || !(p.world == e.pose) || c.center != e.center;

        if ((moved || group != e.group) && (group == kSolid || e.group == kSolid))
            solidsChanged = true;
        if (reshaped || group != e.group) {
            if (e.group) dynamics.removeCollisionObject(&e.object);
            e.group = 0;
        }
        if (reshaped) {
            LeaveCompound(e);
            bool bad = false;
            e.shape = MakeShape(shape, p.world.scale, bad);
            if (bad)
                Warn(e,
                     "has a negative or non-finite dimension; using its absolute value "
                     "(0 when not finite)");
            e.builtShape = shape;
            e.builtScale = p.world.scale;
            e.object.setCollisionShape(e.shape.get());
        }
        if (moved) {
            // Turned, it needs a new basis; moved only, it keeps the one it has.
            btTransform placed = e.object.getWorldTransform();
            if (reshaped ||
                std::memcmp(&p.world.rotation, &e.pose.rotation, sizeof p.world.rotation) != 0) {
                placed = ToBt(p.world.Apply(c.center), p.world.rotation);
                e.bounds = false;
            } else {
                placed.setOrigin(Bt(p.world.Apply(c.center)));
            }
            e.object.setWorldTransform(placed);
            e.pose = p.world;
            e.center = c.center;
            e.movedAt = sync;
        }
        if (!e.group) {
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (group != kSolid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e.object.setCollisionFlags(flags);
            // Asleep to Bullet, so that its step leaves the box in the broadphase alone: the
            // syncs here move it when it moves, and a body it touches is awake all the same.
            e.object.forceActivationState(ISLAND_SLEEPING);
            e.group = group;
            dynamics.addCollisionObject(&e.object, group, MaskOf(group));
            e.slack = false;
        } else if (moved) {
            UpdateBounds(e);
        }
        e.body = p.body;
        e.poseStamp = stamp;
        if (compound < 0 && e.compoundOf < 0) return true;

        p = Place(c.gameObject());
        btTransform child = ToBt(p.local.Apply(c.center), p.local.rotation);
        if (compound != e.compoundOf) {
            LeaveCompound(e);
            if (compound >= 0) {
                BodyEntry& b = *bodies[compound];
                b.compound.addChildShape(child, e.shape.get());
                b.dirty = true;
                e.compoundOf = compound;
                e.child = child;
            }
        } else if (compound >= 0 && !(child == e.child)) {
            BodyEntry& b = *bodies[compound];
            for (int i = 0; i < b.compound.getNumChildShapes(); ++i)
                if (b.compound.getChildShape(i) == e.shape.get())
                    b.compound.updateChildTransform(i, child);
            b.dirty = true;
            e.child = child;
        }
        return true;
    }

    // --- bodies ------------------------------------------------------------------------------

    int AddBody(Rigidbody& rb) {
        bodyType = &rb.type();
        if (BodyOn(rb.gameObject()) >= 0) {
            world.Log(LogLevel::Warning, "'" + rb.gameObject().Path() +
                                             "' has more than one Rigidbody; only the first "
                                             "one takes part in physics");
            return -1;
        }
        int slot;
        if (freeBodies.empty()) {
            slot = int(bodies.size());
            bodies.push_back(std::make_unique<BodyEntry>());
            BodyEntry& b = *bodies.back();
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b.compound);
            info.m_angularDamping = kAngularDamping;
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setActivationState(DISABLE_DEACTIVATION);
            b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        } else {
            slot = freeBodies.back();
            freeBodies.pop_back();
        }
        BodyEntry& b = *bodies[slot];
        b.rb = &rb;
        b.simulated = false;
        b.dirty = true;
        b.hasWritten = false;
        b.warned = false;
        Wake(b);
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        ++liveBodies;
        return slot;
    }

    void RemoveBody(int slot) {
        BodyEntry& b = *bodies[slot];
        if (b.simulated) {
            dynamics.removeRigidBody(b.body.get());
            --simulatedBodies;
        }
        b.simulated = false;
        for (auto& e : colliders) {
            if (e->compoundOf == slot) LeaveCompound(*e);
            if (e->body == slot) e->body = -1;
        }
        b.rb = nullptr;
        freeBodies.push_back(slot);
        --liveBodies;
    }

    // Pending moves, and bodies entering or leaving the simulation as their kinematic flag says.
    void SyncBodies() {
        for (auto& b : bodies) {
            if (!b->rb) continue;
            Rigidbody& rb = *b->rb;
            if (rb.movePending_) {
                rb.movePending_ = false;
                rb.transform().SetPosition(rb.moveTarget_);
            }
            bool simulate = !rb.isKinematic;
            if (!simulate) rb.force_ = Vector3{0, 0, 0};
            if (simulate == b->simulated) continue;
            b->simulated = simulate;
            ++bodiesVersion;
            if (simulate) {
                dynamics.addRigidBody(b->body.get(), kBody, MaskOf(kBody));
                Wake(*b);
                b->hasWritten = false;
                b->dirty = true;
                ++simulatedBodies;
            } else {
                dynamics.removeRigidBody(b->body.get());
                --simulatedBodies;
            }
        }
    }

    // False when every simulated body rests: then Bullet has nothing to step.
    bool Simulate(float dt) {
        bool awake = false;
        for (auto& b : bodies)
            if (b->rb && b->simulated) {
                Prepare(*b);
                awake = awake || !Resting(*b);
            }
        solidsChanged = false;
        if (!awake) return false;
        dynamics.stepSimulation(dt, 0, dt);
        for (auto& b : bodies)
            if (b->rb && b->simulated) WriteBack(*b);
        return true;
    }

    // Awake bodies never fall asleep by Bullet's own measure; only CountStill puts one to rest.
    static void Wake(BodyEntry& b) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.stillSteps = 0;
    }

    static bool Resting(const BodyEntry& b) {
        return b.body->getActivationState() == ISLAND_SLEEPING;
    }

    // After a step: a body slow for long enough rests where it is, still.
    static void CountStill(BodyEntry& b) {
        const btRigidBody& body = *b.body;
        const btScalar limit = kRestSpeed * kRestSpeed;
        if (body.getLinearVelocity().length2() >= limit ||
            body.getAngularVelocity().length2() >= limit) {
            b.stillSteps = 0;
            return;
        }
        if (++b.stillSteps < kRestSteps) return;
        b.body->forceActivationState(ISLAND_SLEEPING);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.rb->velocity_ = Vector3{0, 0, 0};
    }

    void Prepare(BodyEntry& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        Pose pose = WorldPose(rb.gameObject());
        bool teleported = !b.hasWritten || pose.position != b.written.position ||
                          pose.rotation != b.written.rotation;
        // Bullet wakes a resting body another one runs into; anything the game does to it, or
        // to the solid world round it, wakes it too.
        const bool changed =
            b.dirty || rb.mass != b.appliedMass || rb.freezeRotation != b.appliedFreeze;
        if (body.getActivationState() != DISABLE_DEACTIVATION &&
            (!Resting(b) || teleported || changed || solidsChanged ||
             rb.useGravity != b.appliedGravity || rb.velocity_ != Vector3{0, 0, 0} ||
             rb.force_ != Vector3{0, 0, 0}))
            Wake(b);
        b.appliedGravity = rb.useGravity;
        if (teleported && pose.Finite()) {
            btTransform t = ToBt(pose.position, pose.rotation);
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
        }
        if (changed) {
            float mass = rb.mass;
            if (!std::isfinite(mass) || mass <= 0) {
                if (!b.warned)
                    world.Log(LogLevel::Warning, "Rigidbody on '" + rb.gameObject().Path() +
                                                     "' has a mass that is not positive; "
                                                     "using 1");
                b.warned = true;
                mass = 1;
            }
            btVector3 inertia(0, 0, 0);
            if (b.compound.getNumChildShapes() > 0 && !rb.freezeRotation)
                b.compound.calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
            body.setAngularFactor(rb.freezeRotation ? 0 : 1);
            if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
            b.appliedMass = rb.mass;
            b.appliedFreeze = rb.freezeRotation;
            b.dirty = false;
        }
        body.setGravity(btVector3(0, rb.useGravity ? kGravity : 0, 0));
        body.setLinearVelocity(Bt(rb.velocity_));
        if (rb.force_ != Vector3{0, 0, 0}) {
            body.applyCentralForce(Bt(rb.force_));
            rb.force_ = Vector3{0, 0, 0};
        }
    }

    void WriteBack(BodyEntry& b) {
        if (Resting(b)) return;  // where it was, still
        Rigidbody& rb = *b.rb;
        const btTransform& t = b.body->getWorldTransform();
        rb.transform().SetPosition(FromBt(t.getOrigin()));
        rb.transform().SetRotation(FromBt(t.getRotation()));
        b.written = WorldPose(rb.gameObject());
        b.hasWritten = true;
        rb.velocity_ = FromBt(b.body->getLinearVelocity());
        CountStill(b);
    }

    // --- triggers ----------------------------------------------------------------------------

    // The broadphase adds the pairs of a box as it moves; its pass here drops the pairs that
    // have come apart, which the simulation's own pass has done already when it ran this step.
    void FindPairs(bool simulated) {
        found.clear();
        nextTests.clear();
        if (!simulated) dynamics.computeOverlappingPairs();
        btBroadphasePairArray& all =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            btBroadphasePair& p = all[i];
            if ((p.m_pProxy0->m_collisionFilterGroup | p.m_pProxy1->m_collisionFilterGroup) & kBody)
                continue;
            auto* a = static_cast<btCollisionObject*>(p.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(p.m_pProxy1->m_clientObject);
            const ColliderEntry& ea = *colliders[a->getUserIndex()];
            const ColliderEntry& eb = *colliders[b->getUserIndex()];
            // A pair needs a rigid body on one side; one body's own colliders never pair.
            if (ea.body == eb.body) continue;
            Test t{ea.serial < eb.serial
                       ? Pair{ea.serial, eb.serial, a->getUserIndex(), b->getUserIndex()}
                       : Pair{eb.serial, ea.serial, b->getUserIndex(), a->getUserIndex()},
                   sync, false};
            auto last = std::lower_bound(tests.begin(), tests.end(), t);
            if (last != tests.end() && last->pair.Same(t.pair) &&
                last->at >= std::max(ea.movedAt, eb.movedAt)) {
                t.at = last->at;
                t.overlapping = last->overlapping;
            } else if (Overlap quick = QuickOverlap(Volume(ea.builtShape.kind, *a),
                                                    Volume(eb.builtShape.kind, *b));
                       quick != Overlap::Unsure) {
                t.overlapping = quick == Overlap::Yes;
            } else {
                OverlapTest test;
                dynamics.contactPairTest(a, b, test);
                t.overlapping = test.overlapping;
            }
            nextTests.push_back(t);
            if (t.overlapping) found.push_back(t.pair);
        }
        std::sort(nextTests.begin(), nextTests.end());
        tests.swap(nextTests);
        std::sort(found.begin(), found.end());
        // Kept pairs stay, new ones enter, vanished ones exit: both lists are in pair order.
        events.clear();
        size_t i = 0, j = 0;
        while (i < pairs.size() || j < found.size()) {
            if (j == found.size() || (i < pairs.size() && pairs[i] < found[j])) {
                events.push_back({Kind::Exit, pairs[i++]});
            } else if (i == pairs.size() || found[j] < pairs[i]) {
                events.push_back({Kind::Enter, found[j++]});
            } else {
                events.push_back({Kind::Stay, found[j++]});
                ++i;
            }
        }
        pairs.swap(found);
    }

    Collider* Live(int slot, uint64_t serial) const {
        const ColliderEntry& e = *colliders[slot];
        return e.serial == serial ? e.collider : nullptr;
    }

    // Hooks may switch colliders off, move or destroy things: every call re-checks both sides.
    void RunHooks() {
        for (size_t i = 0; i < events.size(); ++i) {
            Event ev = events[i];
            void (Behaviour::*hook)(Collider&) = ev.kind == Kind::Enter ? &Behaviour::OnTriggerEnter
                                                 : ev.kind == Kind::Stay
                                                     ? &Behaviour::OnTriggerStay
                                                     : &Behaviour::OnTriggerExit;
            const Pair& p = ev.pair;
            Tell(p.firstSlot, p.first, p.secondSlot, p.second, hook);
            Tell(p.secondSlot, p.second, p.firstSlot, p.first, hook);
        }
    }

    // Every behaviour of the collider's object hears it, enabled or not, while the object is
    // active.
    void Tell(int slot, uint64_t serial, int otherSlot, uint64_t otherSerial,
              void (Behaviour::*hook)(Collider&)) {
        for (size_t i = 0;; ++i) {
            Collider* self = Live(slot, serial);
            Collider* other = Live(otherSlot, otherSerial);
            if (!self || !other) return;
            GameObject& object = self->gameObject();
            if (!object.activeInHierarchy() || i >= object.components().size()) return;
            if (auto* b = ComponentAs<Behaviour>(object.components()[i].get())) (b->*hook)(*other);
        }
    }

    // --- ray casts ---------------------------------------------------------------------------

    // The nearest hit. Colliders the ray starts inside are left out: Bullet's cast would report
    // some of them hit at the start (a sphere or capsule when the ray heads towards its middle,
    // a box now and then). So are those that the ray, as far as the nearest hit found so far,
    // plainly passes by, before Bullet's narrow phase (a convex cast for each) looks at them.
    struct NearestHit : btCollisionWorld::ClosestRayResultCallback {
        NearestHit(const Impl& owner, const btVector3& from, const btVector3& to)
            : ClosestRayResultCallback(from, to), impl(owner) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // Farther off than the cast's own tolerance of a millimetre.
            constexpr btScalar kSureGap = 0.01f;
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Collider::Shape::Kind kind =
                impl.colliders[object.getUserIndex()]->builtShape.kind;
            const btVector3 end = m_rayFromWorld.lerp(m_rayToWorld, m_closestHitFraction);
            const Volume volume(kind, object);
            return !volume.Holds(m_rayFromWorld, 0) &&
                   !volume.Misses(m_rayFromWorld, end, kSureGap);
        }
        const Impl& impl;
    };

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit* hit) {
        float length = glm::length(direction);
        if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0) || liveColliders == 0)
            return false;
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(origin[i])) return false;
        SyncColliders();
        float reach = std::min(maxDistance, kFarthestRay);
        btVector3 from = Bt(origin), to = Bt(origin + direction / length * reach);
        NearestHit ray(*this, from, to);
        ray.m_collisionFilterGroup = kRay;
        ray.m_collisionFilterMask = kSolid | kTrigger | kRiding;
        ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        dynamics.rayTest(from, to, ray);
        if (!ray.hasHit()) return false;
        if (hit) {
            Collider* c = colliders[ray.m_collisionObject->getUserIndex()]->collider;
            hit->collider = c;
            hit->transform = &c->transform();
            hit->point = FromBt(ray.m_hitPointWorld);
            hit->normal = FromBt(ray.m_hitNormalWorld.normalized());
            hit->distance = ray.m_closestHitFraction * reach;
        }
        return true;
    }

    // --- the step ----------------------------------------------------------------------------

    void Step(float dt) {
        if (liveColliders == 0 && liveBodies == 0) return;
        SyncBodies();
        SyncColliders();
        const bool simulated = simulatedBodies > 0 && Simulate(dt);
        if (simulated) SyncColliders(true);
        FindPairs(simulated);
        RunHooks();
    }
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.handle().index == 0 || impl_->JoinedSlot(collider) >= 0) return;
    impl_->SetJoined(collider, impl_->AddCollider(collider));
}

void PhysicsWorld::Remove(Collider& collider) {
    const int slot = impl_->JoinedSlot(collider);
    if (slot < 0) return;
    impl_->RemoveCollider(slot);
    impl_->SetJoined(collider, -1);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.handle().index == 0 || impl_->JoinedSlot(body) >= 0) return;
    const int slot = impl_->AddBody(body);
    if (slot >= 0) impl_->SetJoined(body, slot);
    ++impl_->bodiesVersion;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    const int slot = impl_->JoinedSlot(body);
    if (slot < 0) return;
    impl_->RemoveBody(slot);
    impl_->SetJoined(body, -1);
    ++impl_->bodiesVersion;
}

bool PhysicsWorld::Joined(const Component& c) const {
    return impl_->JoinedSlot(c) >= 0;
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncColliders();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit) {
    return impl_->Raycast(origin, direction, maxDistance, hit);
}
