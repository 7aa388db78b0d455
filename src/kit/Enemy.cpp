#include <cmath>

#include "kit/GameCalls.h"
#include "kit/Shooter.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {

// How often a chasing enemy plans its way to the player again.
constexpr double kRepathSeconds = 0.5;
// A player who has moved less than this (metres) since the last plan is still at its end.
constexpr float kRepathDistance = 0.5f;
// A chaser hemmed in by the press round the player (this close, and barely moving for half a
// second) stops pushing and waits its turn, facing the player; the others still shove it aside.
constexpr float kPressDistance = 8;
constexpr float kHemmedSpeed = 0.25f;
constexpr double kHemmedSeconds = 0.5;
constexpr float kWaitSeconds = 3;  // on average
// A hit lights the body this long, in this colour.
constexpr double kFlashSeconds = 0.1;
constexpr Color kFlashColour{1, 0.95f, 0.85f, 1};
// A dead enemy falls over this long, lies still, and fades out over the last second before
// it is removed.
constexpr float kFallSeconds = 0.5f;
constexpr float kFadeSeconds = 1;

}  // namespace

void Enemy::SetAnimation(bool walk, bool attack, bool fallen) {
    // Written on change only: a crowd of enemies would otherwise look up three parameters
    // each, every physics step.
    const int pose = int(walk) | int(attack) << 1 | int(fallen) << 2;
    if (pose == pose_) return;
    pose_ = pose;
    if (auto* animator = GetComponent<Animator>()) {
        animator->SetBool("Walk", walk);
        animator->SetBool("Attack", attack);
        animator->SetBool("Dead", fallen);
    }
}

void Enemy::Awake() {
    initialHitPoints = hitPoints;
    agent_ = GetComponent<NavigationAgent>();
}

void Enemy::Start() {
    if (NPCRegistry* registry = NPCRegistry::instance.Get())
        registry->Add(*this);
    else
        GameCalls::WarnOnce("Enemy.NPCRegistry",
                            "Enemy '" + gameObject().name() +
                                "': no NPCRegistry in the scene; enemy deaths reach no "
                                "objective and no kill counter");
}

void Enemy::FixedUpdate() {
    if (dead) return;
    const FPSPlayer* player = FPSPlayer::instance.Get();
    if (player == nullptr || player->dead || !player->isActiveAndEnabled()) {
        chasing = false;
        SetAnimation(false, false, false);
        return;
    }
    Transform& self = transform();
    const Vector3 here = self.position(), target = player->transform().position();
    Vector3 toPlayer = target - here;
    toPlayer.y = 0;
    float distance = glm::length(toPlayer);
    NavigationAgent* agent = agent_.Get();
    // Walking the mesh, it faces where it goes (the crowd turns it); otherwise the player,
    // worked out again only when the way to the player or its own rotation changed.
    if (distance > 1e-4f && (agent == nullptr || !agent->isWalking()) &&
        (toPlayer != facedTo_ || self.rotation() != facing_)) {
        const Quaternion facing = Math::Heading(toPlayer);
        if (self.rotation() != facing) self.SetRotation(facing);
        facedTo_ = toPlayer;
        facing_ = self.rotation();
    }
    if (distance <= attackRange) {
        if (agent != nullptr) agent->ResetPath();
        chasing = false;
        SetAnimation(false, true, false);
        if (Time::time() >= nextAttack_) {
            nextAttack_ = Time::time() + attackInterval;
            ++attacks;
            FPSPlayer::instance->ApplyDamage(attackDamage);
        }
        return;
    }
    if (distance > chaseRange && !chasing) {
        if (agent != nullptr) agent->ResetPath();
        SetAnimation(false, false, false);
        return;
    }
    chasing = true;
    if (agent != nullptr) {
        ChaseAlongTheMesh(*agent, target, distance);
        return;
    }
    SetAnimation(true, false, false);
    float step = std::min(speed * Time::deltaTime(), distance - attackRange * 0.9f);
    self.SetPosition(here + toPlayer / distance * step);
}

void Enemy::ChaseAlongTheMesh(NavigationAgent& agent, const Vector3& target, float distance) {
    const double now = Time::time();
    if (now < waitUntil_) {
        SetAnimation(false, false, false);
        return;
    }
    Vector3 velocity = agent.velocity();
    velocity.y = 0;
    if (agent.hasPath() && distance <= kPressDistance && glm::length(velocity) < kHemmedSpeed) {
        if (hemmedSince_ < 0) {
            hemmedSince_ = now;
        } else if (now - hemmedSince_ >= kHemmedSeconds) {
            agent.ResetPath();
            // Each waits a while of its own, so that a ring of them hemmed in together does
            // not press on again all at once and jam the same way.
            waitUntil_ = now + Random::Range(kWaitSeconds * 0.5f, kWaitSeconds * 1.5f);
            hemmedSince_ = -1;
            SetAnimation(false, false, false);
            return;
        }
    } else {
        hemmedSince_ = -1;
    }
    if (now >= nextRepath_ &&
        (!agent.hasPath() || lostPath_ || glm::length(target - pathTarget_) > kRepathDistance)) {
        nextRepath_ = now + kRepathSeconds;
        pathTarget_ = target;
        if (agent.SetDestination(target)) {
            lostPath_ = false;
        } else if (!lostPath_) {
            lostPath_ = true;
            Debug::Log("Enemy '" + gameObject().name() +
                       "': no path leads to the player; it waits where it is");
        }
    }
    SetAnimation(!lostPath_, false, false);
}

bool Enemy::isWaiting() const {
    return Time::time() < waitUntil_;
}

void Enemy::TakeColours() {
    if (!colours_.empty()) return;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>())
        colours_.emplace_back(r, r->color);
}

Routine Enemy::Flash() {
    flashing_ = true;
    for (auto& [renderer, colour] : colours_)
        if (MeshRenderer* r = renderer.Get()) r->color = kFlashColour;
    while (Time::time() < flashUntil_) co_await WaitForSeconds(flashUntil_ - Time::time());
    flashing_ = false;
    for (auto& [renderer, colour] : colours_)
        if (MeshRenderer* r = renderer.Get()) r->color = colour;
}

Routine Enemy::FallAndFade() {
    Transform& self = transform();
    const Quaternion standing = self.rotation();
    const double start = Time::time();
    for (float t = 0; t < 1;) {
        t = std::min(1.0f, float(Time::time() - start) / kFallSeconds);
        // Faster as it goes, the way a body topples.
        self.SetRotation(standing * Math::Euler({-90 * t * t, 0, 0}));
        co_await WaitForNextFrame();
    }
    const float lying = std::max(0.0f, removeDelay - kFallSeconds - kFadeSeconds);
    co_await WaitForSeconds(lying);
    const double fadeStart = Time::time();
    for (;;) {
        float left = 1 - std::min(1.0f, float(Time::time() - fadeStart) / kFadeSeconds);
        for (auto& [renderer, colour] : colours_)
            if (MeshRenderer* r = renderer.Get())
                r->color = {colour.r, colour.g, colour.b, colour.a * left};
        if (left <= 0) co_return;
        co_await WaitForNextFrame();
    }
}

void Enemy::ApplyDamage(float damage) {
    if (dead) return;
    hitPoints -= damage;
    chasing = true;  // a shot enemy comes for the player from any distance
    TakeColours();
    flashUntil_ = Time::time() + kFlashSeconds;
    if (!flashing_) StartRoutine(Flash());
    if (Component* bar = GameCalls::On(gameObject(), GameCalls::kUpdateHealthBar.type))
        GameCalls::Call(
            *bar, GameCalls::kUpdateHealthBar.member,
            Value::Array{Value::FromFloat(hitPoints), Value::FromFloat(initialHitPoints)});
    if (hitPoints <= 0) Die();
}

void Enemy::Die() {
    dead = true;
    chasing = false;
    SetAnimation(false, false, true);
    if (auto* clips = GetComponent<Animation>()) clips->Play(deathClip);
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
    if (NavigationAgent* agent = agent_.Get()) agent->SetEnabled(false);
    if (NPCRegistry* registry = NPCRegistry::instance.Get()) registry->Remove(*this);
    onDeath.Invoke();
    Object::Destroy(gameObject(), removeDelay);
    TakeColours();
    StartRoutine(FallAndFade());
}

void Enemy::Register(Registry& r) {
    r.Class<Enemy>("Enemy")
        .Base<Behaviour>()
        .Field("hitPoints", &Enemy::hitPoints)
        .Field("initialHitPoints", &Enemy::initialHitPoints)
        .Field("chaseRange", &Enemy::chaseRange)
        .Field("attackRange", &Enemy::attackRange)
        .Field("attackDamage", &Enemy::attackDamage)
        .Field("attackInterval", &Enemy::attackInterval)
        .Field("speed", &Enemy::speed)
        .Field("removeDelay", &Enemy::removeDelay)
        .Field("deathClip", &Enemy::deathClip)
        .Field("dead", &Enemy::dead)
        .Field("chasing", &Enemy::chasing)
        .Field("attacks", &Enemy::attacks)
        .ReadOnly("isWaiting", &Enemy::isWaiting)
        .ReadOnly("isFlashing", &Enemy::isFlashing)
        .Field("onDeath", &Enemy::onDeath)
        .Method("ApplyDamage", &Enemy::ApplyDamage);
}
