#include <cmath>

#include "kit/GameCalls.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Shooter.h"
#include "platform/Time.h"

namespace {

// How often a chasing enemy plans its way to the player again.
constexpr double kRepathSeconds = 0.5;
// A player who has moved less than this (metres) since the last plan is still at its end.
constexpr float kRepathDistance = 0.5f;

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
    // Walking the mesh, it faces where it goes (the crowd turns it); otherwise the player.
    if (distance > 1e-4f && (agent == nullptr || !agent->isWalking())) {
        const Quaternion facing = Math::Heading(toPlayer);
        if (self.rotation() != facing) self.SetRotation(facing);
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
        ChaseAlongTheMesh(*agent, target);
        return;
    }
    SetAnimation(true, false, false);
    float step = std::min(speed * Time::deltaTime(), distance - attackRange * 0.9f);
    self.SetPosition(here + toPlayer / distance * step);
}

void Enemy::ChaseAlongTheMesh(NavigationAgent& agent, const Vector3& target) {
    if (Time::time() >= nextRepath_ &&
        (!agent.hasPath() || lostPath_ || glm::length(target - pathTarget_) > kRepathDistance)) {
        nextRepath_ = Time::time() + kRepathSeconds;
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

void Enemy::ApplyDamage(float damage) {
    if (dead) return;
    hitPoints -= damage;
    chasing = true;  // a shot enemy comes for the player from any distance
    if (Component* bar = GameCalls::On(gameObject(), "EnemyHealthBar"))
        GameCalls::Call(
            *bar, "UpdateHealthBar",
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
        .Field("onDeath", &Enemy::onDeath)
        .Method("ApplyDamage", &Enemy::ApplyDamage);
}
