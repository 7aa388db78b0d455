#include <cmath>

#include "kit/GameCalls.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Shooter.h"
#include "platform/Time.h"

namespace {

void SetAnimation(GameObject& o, bool walk, bool attack, bool dead) {
    if (auto* animator = o.GetComponent<Animator>()) {
        animator->SetBool("Walk", walk);
        animator->SetBool("Attack", attack);
        animator->SetBool("Dead", dead);
    }
}

}  // namespace

void Enemy::Awake() {
    initialHitPoints = hitPoints;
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
        SetAnimation(gameObject(), false, false, false);
        return;
    }
    Vector3 here = transform().position();
    Vector3 toPlayer = player->transform().position() - here;
    toPlayer.y = 0;
    float distance = glm::length(toPlayer);
    if (distance > 1e-4f) {
        float yaw = glm::degrees(std::atan2(toPlayer.x, toPlayer.z));
        transform().SetRotation(Math::Euler({0, yaw, 0}));
    }
    if (distance <= attackRange) {
        chasing = false;
        SetAnimation(gameObject(), false, true, false);
        if (Time::time() >= nextAttack_) {
            nextAttack_ = Time::time() + attackInterval;
            ++attacks;
            FPSPlayer::instance->ApplyDamage(attackDamage);
        }
        return;
    }
    if (distance > chaseRange && !chasing) {
        SetAnimation(gameObject(), false, false, false);
        return;
    }
    chasing = true;
    SetAnimation(gameObject(), true, false, false);
    float step = std::min(speed * Time::deltaTime(), distance - attackRange * 0.9f);
    transform().SetPosition(here + toPlayer / distance * step);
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
    SetAnimation(gameObject(), false, false, true);
    if (auto* clips = GetComponent<Animation>()) clips->Play(deathClip);
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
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
