/*
 * Runs the 2D components through a Box2D world and brings the results back to their transforms.
 * Adding or removing a component only marks the set dirty; the next Step then rebuilds the bodies
 * from the components. Each Step copies outside changes into the bodies, simulates, writes the
 * awake bodies back and last tells behaviours about the triggers entered. A rigidbody's body_
 * points to its Box2D body from one rebuild to the next, and the rigidbody's getters read from
 * there.
 */
#include "engine/physics/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/World.h"
#include "platform/Physics2D.h"
#include "platform/Registry.h"

namespace {
// Degrees in a radian: multiply to leave Box2D, divide to enter it. 90 degrees / kDegrees is about
// 1.571.
constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

struct Pose2D {
    b2Vec2 position;
    float angle;  // radians
};

Pose2D PoseOf(const Transform& t) {
    const Vector3 p = t.position();
    return {{p.x, p.y}, t.eulerAngles().z / kDegrees};
}

// A body that has turned once round stands at 6.283 while its transform reads 0; the remainder
// makes that no difference at all. The tolerance absorbs rounding.
bool Differs(const Pose2D& a, const Pose2D& b) {
    // Euler angles come back through a quaternion; compare the angle on the circle.
    const float turn = std::remainder(a.angle - b.angle, 2 * 3.14159265358979f);
    return std::abs(a.position.x - b.position.x) > 1e-5f ||
           std::abs(a.position.y - b.position.y) > 1e-5f || std::abs(turn) > 1e-5f;
}
}  // namespace

struct Physics2DWorld::Impl : b2ContactListener {
    explicit Impl(World& w) : world(w), b2(b2Vec2(0, -9.81f)) { b2.SetContactListener(this); }

    // `written` is the pose that body and transform last agreed on. A transform that differs from
    // it has been moved from outside.
    struct Body {
        Ref<Rigidbody2D> rb;
        b2Body* body = nullptr;
        Pose2D written{};
    };
    // A collider without a rigidbody, on a static body of its own.
    struct Lone {
        Ref<Collider2D> collider;
        b2Body* body = nullptr;
    };

    World& world;
    b2World b2;
    std::vector<Ref<Rigidbody2D>> rigidbodies;
    std::vector<Ref<Collider2D>> colliders;
    std::vector<Body> bodies;
    std::vector<Lone> lones;
    std::vector<Ref<Collider2D>> owners;  // fixture user data indexes this
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> began;
    bool dirty = true;

    // Box2D calls this in the middle of its step, while the world is locked, so the pair is only
    // noted and Step reports it afterwards. Contacts between two solid fixtures are not reported.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        began.emplace_back(owners[a->GetUserData().pointer], owners[b->GetUserData().pointer]);
    }

    // Destroys the bodies and makes them again from the components still alive. Poses come from
    // the transforms; velocities and sleep exist only in the old bodies, so they are saved before
    // those go.
    void Rebuild() {
        struct Motion {
            b2Vec2 velocity;
            float angularVelocity;
            bool awake;
        };
        std::map<const Rigidbody2D*, Motion> kept;
        for (Body& b : bodies)
            if (Rigidbody2D* rb = b.rb.Get())
                kept[rb] = {b.body->GetLinearVelocity(), b.body->GetAngularVelocity(),
                            b.body->IsAwake()};
        for (Body& b : bodies) {
            // A rigidbody removed since the last rebuild is still listed here, and its body_ must
            // not outlive the body.
            if (Rigidbody2D* rb = b.rb.Get()) rb->body_ = nullptr;
            b2.DestroyBody(b.body);
        }
        for (Lone& l : lones) b2.DestroyBody(l.body);
        bodies.clear();
        lones.clear();
        owners.clear();
        // The loops below dereference these Refs unchecked, so the ones whose component is gone
        // have to go first.
        std::erase_if(rigidbodies, [](const Ref<Rigidbody2D>& r) { return !r; });
        std::erase_if(colliders, [](const Ref<Collider2D>& r) { return !r; });

        std::map<const Rigidbody2D*, b2Body*> byRigidbody;
        for (const Ref<Rigidbody2D>& ref : rigidbodies) {
            Rigidbody2D& rb = *ref.Get();
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const Pose2D pose = PoseOf(rb.transform());
            def.position = pose.position;
            def.angle = pose.angle;
            b2Body* body = b2.CreateBody(&def);
            if (auto it = kept.find(&rb); it != kept.end()) {
                body->SetLinearVelocity(it->second.velocity);
                body->SetAngularVelocity(it->second.angularVelocity);
                // A new body starts awake, and setting a velocity would wake it, so this comes
                // last. Without it each rebuild would rouse the sleepers.
                body->SetAwake(it->second.awake);
            }
            rb.body_ = body;
            byRigidbody[&rb] = body;
            bodies.push_back({ref, body, pose});
        }
        for (const Ref<Collider2D>& ref : colliders) {
            Collider2D& c = *ref.Get();
            Rigidbody2D* rb = c.attachedRigidbody();
            // A rigidbody that is not registered here has no body; its collider is then treated as
            // standing alone.
            auto found = rb != nullptr ? byRigidbody.find(rb) : byRigidbody.end();
            b2Body* body = nullptr;
            const Pose2D own = PoseOf(c.transform());
            b2Vec2 center(c.offset.x, c.offset.y);
            float angle = 0;
            if (found != byRigidbody.end()) {
                body = found->second;
                // The collider's own pose, seen from its body.
                const b2Vec2 inWorld = b2Mul(b2Transform(own.position, b2Rot(own.angle)), center);
                // For a body at (2, 0) turned by 90 degrees and an unturned collider at (2, 1)
                // without offset, the center becomes (1, 0) and the angle -90 degrees.
                center = body->GetLocalPoint(inWorld);
                angle = own.angle - body->GetAngle();
            } else {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = own.position;
                def.angle = own.angle;
                body = b2.CreateBody(&def);
                lones.push_back({ref, body});
            }
            const Vector3 scale = c.transform().lossyScale();
            b2FixtureDef fixture;
            // Any even density will do, as SetMass replaces the total and keeps only the
            // distribution.
            fixture.density = 1;
            fixture.isSensor = c.isTrigger;
            // The index of the entry pushed next, so these two lines belong together. BeginContact
            // finds the collider through it.
            fixture.userData.pointer = owners.size();
            owners.push_back(ref);
            // Both shapes are declared out here because fixture.shape points to one of them until
            // CreateFixture copies it.
            b2CircleShape circle;
            b2PolygonShape box;
            if (auto* round = dynamic_cast<CircleCollider2D*>(&c)) {
                circle.m_p = center;
                // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 scaled
                // by (2, 3) gives 1.5.
                circle.m_radius = round->radius * std::max(std::abs(scale.x), std::abs(scale.y));
                fixture.shape = &circle;
            } else if (auto* square = dynamic_cast<BoxCollider2D*>(&c)) {
                // Box2D takes half sizes: a width of 2 scaled by 1.5 is passed as 1.5.
                box.SetAsBox(square->size.x * std::abs(scale.x) / 2,
                             square->size.y * std::abs(scale.y) / 2, center, angle);
                fixture.shape = &box;
            } else {
                continue;
            }
            body->CreateFixture(&fixture);
        }
        // Only after the last fixture, because each CreateFixture works the mass out anew from the
        // densities.
        for (Body& b : bodies) SetMass(*b.rb.Get(), *b.body);
        dirty = false;
    }

    // The body weighs `mass`; its fixtures only say how that mass is spread.
    static void SetMass(const Rigidbody2D& rb, b2Body& body) {
        b2MassData data;
        body.GetMassData(&data);
        // Box2D would turn a mass of 0 into 1, so it is kept just above.
        const float mass = std::max(rb.mass, 1e-4f);
        if (data.mass > 0) {
            // Box2D gives the inertia about the body's origin. The part around the center of mass
            // scales with the mass, and the shift to the origin is added back: mass 4, center (1,
            // 0) and inertia 10 leave 6, and for a mass of 2 that makes 6 * 0.5 + 2 = 5.
            const float aroundCenter = data.I - data.mass * b2Dot(data.center, data.center);
            data.I = aroundCenter * (mass / data.mass) + mass * b2Dot(data.center, data.center);
        } else {
            // No mass to spread, so the body gets the inertia of a disc of radius 1. With none at
            // all a torque could not turn it.
            data.center.SetZero();
            data.I = mass * 0.5f;
        }
        data.mass = mass;
        body.SetMassData(&data);
    }

    void Step(float dt) {
        if (dirty) Rebuild();
        // Static bodies do not collide with each other, so without a rigidbody nothing can happen.
        if (bodies.empty()) return;
        for (Body& b : bodies) {
            Rigidbody2D* rb = b.rb.Get();
            if (rb == nullptr) continue;
            const Pose2D now = PoseOf(rb->transform());
            // Only a transform moved from outside overrides the simulation. Setting it each time
            // would feed the rounding of the Euler angles back into the body.
            if (Differs(now, b.written)) {
                b.body->SetTransform(now.position, now.angle);
                b.written = now;
            }
            b.body->SetAngularDamping(rb->angularDrag);
            b.body->SetGravityScale(rb->gravityScale);
            // Applying a torque wakes the body, so a zero sum is not passed on and sleepers stay
            // asleep.
            if (rb->pendingTorque_ != 0) {
                b.body->ApplyTorque(rb->pendingTorque_, true);
                rb->pendingTorque_ = 0;
            }
        }
        for (Lone& l : lones) {
            Collider2D* c = l.collider.Get();
            if (c == nullptr) continue;
            const Pose2D now = PoseOf(c->transform());
            // The simulation never moves a static body, so its own pose serves as the one last
            // written.
            if (Differs(now, {l.body->GetPosition(), l.body->GetAngle()}))
                l.body->SetTransform(now.position, now.angle);
        }
        b2.Step(dt, kVelocityIterations, kPositionIterations);
        for (Body& b : bodies) {
            Rigidbody2D* rb = b.rb.Get();
            if (rb == nullptr || !b.body->IsAwake()) continue;
            Transform& t = rb->transform();
            const Vector3 p = t.position();
            const b2Vec2 q = b.body->GetPosition();
            // The plane has no depth, so the object keeps its z.
            t.SetPosition({q.x, q.y, p.z});
            t.SetEulerAngles({0, 0, b.body->GetAngle() * kDegrees});
            // Read back from the transform, so that it carries the same rounding the next Step
            // will see.
            b.written = PoseOf(t);
        }
        std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> due;
        // Emptied before any behaviour runs, so the loop walks a list of its own.
        std::swap(due, began);
        for (auto& [a, b] : due) {
            Tell(a, b);
            Tell(b, a);
        }
    }

    static void Tell(const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
        Collider2D* own = self.Get();
        Collider2D* them = other.Get();
        if (own == nullptr || them == nullptr) return;
        for (const auto& component : own->gameObject().components()) {
            auto* b = dynamic_cast<Behaviour*>(component.get());
            // A handler called earlier in this loop may have destroyed either collider, so both
            // Refs are asked again before each call.
            if (b != nullptr && b->isActiveAndEnabled() && self.Get() != nullptr &&
                other.Get() != nullptr)
                b->OnTriggerEnter2D(*them);
        }
    }
};

Physics2DWorld::Physics2DWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
Physics2DWorld::~Physics2DWorld() = default;

void Physics2DWorld::Step(float dt) {
    impl_->Step(dt);
}

// The body itself is made by the next Step.
void Physics2DWorld::Add(Rigidbody2D& body) {
    body.physics_ = this;
    impl_->rigidbodies.emplace_back(&body);
    impl_->dirty = true;
}

// The Box2D body stays until the next rebuild, which also clears body_.
void Physics2DWorld::Remove(Rigidbody2D& body) {
    std::erase_if(impl_->rigidbodies, [&](const Ref<Rigidbody2D>& r) { return r.Get() == &body; });
    body.physics_ = nullptr;
    impl_->dirty = true;
}

void Physics2DWorld::Add(Collider2D& collider) {
    collider.physics_ = this;
    impl_->colliders.emplace_back(&collider);
    impl_->dirty = true;
}

void Physics2DWorld::Remove(Collider2D& collider) {
    std::erase_if(impl_->colliders, [&](const Ref<Collider2D>& r) { return r.Get() == &collider; });
    collider.physics_ = nullptr;
    impl_->dirty = true;
}

// --- the components ----------------------------------------------------------------------

void Rigidbody2D::AddTorque(float torque) {
    // Calls add up until the next Step: 3 and then 4 act as 7 for that one step, after which the
    // sum starts from 0.
    pendingTorque_ += torque;
}

float Rigidbody2D::angularVelocity() const {
    const auto* body = static_cast<const b2Body*>(body_);
    if (body == nullptr || !body->IsAwake()) return 0;
    return body->GetAngularVelocity() * kDegrees;
}

// Acts on the body directly, so it needs one: there is none before the first Step after enabling.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (auto* body = static_cast<b2Body*>(body_))
        body->SetAngularVelocity(degreesPerSecond / kDegrees);
}

Vector2 Rigidbody2D::velocity() const {
    const auto* body = static_cast<const b2Body*>(body_);
    if (body == nullptr) return {0, 0};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

// A rigidbody without a body does not move, and so counts as asleep.
bool Rigidbody2D::IsSleeping() const {
    const auto* body = static_cast<const b2Body*>(body_);
    return body == nullptr || !body->IsAwake();
}

void Rigidbody2D::OnEnable() {
    if (World* world = World::Current()) world->physics2d().Add(*this);
}

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

// A disabled rigidbody does not end the search; the parents are tried next.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o != nullptr; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb != nullptr && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

void Collider2D::OnEnable() {
    if (World* world = World::Current()) world->physics2d().Add(*this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

// `angularDrag` and `gravityScale` are copied to the body each Step, while `mass` is read in
// Rebuild.
void Rigidbody2D::Register(Registry& r) {
    r.Class<Rigidbody2D>("Rigidbody2D")
        .Base<Component>()
        .Field("mass", &Rigidbody2D::mass)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Property("angularVelocity", &Rigidbody2D::angularVelocity,
                  &Rigidbody2D::SetAngularVelocity)
        .ReadOnly("velocity", &Rigidbody2D::velocity)
        .ReadOnly("isSleeping", &Rigidbody2D::IsSleeping)
        .Method("AddTorque", &Rigidbody2D::AddTorque);
}

// These are read when Rebuild makes the fixtures, as are the sizes of the shapes below.
void Collider2D::Register(Registry& r) {
    r.Class<Collider2D>("Collider2D")
        .Base<Component>()
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset);
}

void CircleCollider2D::Register(Registry& r) {
    r.Class<CircleCollider2D>("CircleCollider2D")
        .Base<Collider2D>()
        .Field("radius", &CircleCollider2D::radius);
}

void BoxCollider2D::Register(Registry& r) {
    r.Class<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
}
