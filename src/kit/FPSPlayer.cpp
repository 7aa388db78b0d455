/*
 * Holds the player's health, jumping and death, and publishes the player through a static instance
 * that enemies and weapons read. Damage comes in through ApplyDamage, which starts the hurt fade
 * and hands over to Die once no hit points are left; from then on the dead flag turns away damage,
 * healing and jumps. Update turns the jump button into single jumps and writes the hit points to a
 * health text found by type name.
 */
#include "kit/GameCalls.h"
#include "kit/Shooter.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

// The health text is found again now and then, so one that appears later is picked up.
constexpr long kHealthTextSearchFrames = 30;
constexpr double kHurtSeconds = 0.5;

}  // namespace

void FPSPlayer::Awake() {
    instance = this;
}

bool FPSPlayer::grounded() const {
    // From just above the feet, so the body's own collider (the ray starts inside it) is
    // not the ground.
    Vector3 feet = transform().position() + Vector3{0, 0.1f, 0};
    // The ray starts 0.1 above the feet and is 0.25 long, so ground up to 0.15 below them still
    // counts.
    return Physics::Raycast(feet, {0, -1, 0}, 0.25f);
}

void FPSPlayer::Jump() {
    if (dead || !grounded()) return;
    auto* body = GetComponent<Rigidbody>();
    if (body == nullptr || body->isKinematic) return;
    Vector3 v = body->velocity();
    // Vertical speed is replaced, not added to, so each jump leaves the ground at jumpSpeed; the
    // horizontal speed is kept.
    body->SetVelocity({v.x, jumpSpeed, v.z});
}

float FPSPlayer::hurt() const {
    // On the unscaled clock, so a flash caught by the game-over freeze still fades.
    double since = Time::unscaledTime() - hurtAt_;
    // Linear fade: 0.125 s after a hit gives 1 - 0.125 / 0.5 = 0.75.
    return since < 0 || since >= kHurtSeconds ? 0.0f : float(1 - since / kHurtSeconds);
}

void FPSPlayer::ApplyDamage(float damage) {
    if (dead) return;
    hitPoints -= damage;
    hurtAt_ = Time::unscaledTime();
    if (AudioSource* sound = hurtSound.Get(); sound != nullptr && sound->isActiveAndEnabled())
        sound->Play();
    if (hitPoints <= 0) Die();
}

void FPSPlayer::HealPlayer(float amount) {
    if (dead) return;
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void FPSPlayer::Die() {
    // Set before the manager is called, so damage or healing that arrives during that call is
    // ignored.
    dead = true;
    Time::SetTimeScale(0);
    if (Component* manager = GameCalls::Find(GameCalls::kPlayerDied.type))
        GameCalls::Call(*manager, GameCalls::kPlayerDied.member);
    else
        GameCalls::WarnOnce("FPSPlayer.GameManager",
                            "FPSPlayer '" + gameObject().name() +
                                "': no GameManager in the scene to tell of the player's death");
}

void FPSPlayer::Update() {
    bool jump = Input::GetButton("Jump");
    // Only the change from released to held jumps, so holding the button down does not jump again
    // on landing.
    if (jump && !jumpHeld_) Jump();
    jumpHeld_ = jump;

    if (!healthText_ && Time::frameCount() >= nextHealthTextSearch_) {
        healthText_ = GameCalls::Find(GameCalls::kHealthGui.type);
        nextHealthTextSearch_ = Time::frameCount() + kHealthTextSearchFrames;
    }
    if (Component* text = healthText_.Get())
        GameCalls::Write(*text, GameCalls::kHealthGui.member, Value::FromFloat(hitPoints));
}

void FPSPlayer::Register(Registry& r) {
    r.Class<FPSPlayer>("FPSPlayer")
        .Base<Behaviour>()
        .Field("hitPoints", &FPSPlayer::hitPoints)
        .Field("maxHitPoints", &FPSPlayer::maxHitPoints)
        .Field("jumpSpeed", &FPSPlayer::jumpSpeed)
        .Field("dead", &FPSPlayer::dead)
        .Field("hurtSound", &FPSPlayer::hurtSound)
        .ReadOnly("grounded", &FPSPlayer::grounded)
        .ReadOnly("hurt", &FPSPlayer::hurt)
        .Method("ApplyDamage", &FPSPlayer::ApplyDamage)
        .Method("HealPlayer", &FPSPlayer::HealPlayer)
        .Method("Jump", &FPSPlayer::Jump);
    r.Static(FPSPlayer::instance);
}
