#pragma once
// The first-person shooter kit of the zombie mode. It keeps the player's hit points, fires the
// weapons, runs the enemies and counts them, and tells the game about what happens through the
// game's registered methods, found by name in the running scene:
//
//   every frame      the player's hit points into HealthText.healthGui
//   player death     time scale 0, then GameManager.PlayerDied
//   enemy damaged    EnemyHealthBar.UpdateHealthBar(current, initial) on the enemy's object
//   headshot         the head zone's collider off, then ShootingManager.ShowHeadshotOnScreen
//   enemy death      ObjecttiveController.EnemyKilled(enemy) on the current objective when it
//                    has enemies, then ShootingManager.UpdateEnemyCount
//
// A collaborator missing from the scene is a warning in the log, once, and the rest goes on.
//
//   FPSPlayer     the kit's body: hit points, jump, death
//   FPSWeapon     one hitscan weapon: range, damage, fire rate, magazine and reload
//   PlayerWeapons the weapons the player carries; the one chosen in the showroom is drawn
//   Enemy         an NPC: hit points, chase and attack, death animation
//   HeadZone      an enemy's head collider; a hit there counts as a headshot once
//   NPCRegistry   the live enemies of the scene; reports each death
//   HealthPickup  a trigger volume that gives the player hit points
//   CombatFeedback the combat HUD's live widgets: ammo, reload bar, hit marker, hurt flash and
//                 the low-health warning
//
// Input: the fire control is the button "Fire1" or a pointer held on a control bound to
// PlayerWeapons.OnFireDown / OnFireUp; "Jump" jumps, "Reload" reloads.

#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Registry.h"
#include "platform/Routine.h"

class AudioSource;
class Collider;
class Image;
class MeshRenderer;
class NavigationAgent;
class Registry;
class Text;

// On the kit's body, the first child of the first-person rig's parent. The rig walks and turns
// it; this keeps its hit points and makes it jump.
class FPSPlayer : public Behaviour {
public:
    static inline Ref<FPSPlayer> instance;  // the most recently created player

    float hitPoints = 100;
    float maxHitPoints = 100;
    float jumpSpeed = 5;  // upward speed given by a jump, metres per second
    bool dead = false;
    Ref<AudioSource> hurtSound;  // played at every blow; optional

    // Hit points below zero are kept as they are; at zero or below the player dies once.
    void ApplyDamage(float damage);
    // Adds hit points up to maxHitPoints. Nothing once dead.
    void HealPlayer(float amount);
    // Only while the body stands on something.
    void Jump();
    bool grounded() const;
    // 1 at a blow, fading to 0 over half a second of real time.
    float hurt() const;

    void Awake() override;
    void Update() override;

    static void Register(Registry& r);

private:
    void Die();
    double hurtAt_ = -1e9;
    bool jumpHeld_ = false;
    Ref<Component> healthText_;
    long nextHealthTextSearch_ = 0;
};

// One weapon. Shots leave from the first-person camera (the weapon's parent chain up to the
// object with a FirstPersonRig, else this object) straight ahead; the nearest collider within
// `range` takes the hit. Triggers and the player's own colliders are not hit.
class FPSWeapon : public Behaviour {
public:
    std::string weaponName;
    float range = 100;
    float damage = 25;
    float fireRate = 5;  // shots per second while the fire control is held
    int magazineSize = 30;
    int bulletsLeft = 30;   // in the magazine
    int spareBullets = 90;  // carried besides the magazine; -1 is without end
    float reloadTime = 1.5f;
    bool reloading = false;
    int shotsFired = 0;
    // What the player sees and hears of it, all optional: the model in view, kicked back by
    // each shot and lowered while reloading; the muzzle flash, shown for a moment after a
    // shot; the shot's sound; the sound of a headshot that counts.
    Ref<Transform> model;
    Ref<GameObject> muzzleFlash;
    Ref<AudioSource> shotSound;
    Ref<AudioSource> headshotSound;

    // One shot when the weapon is ready: loaded, not reloading, and the last shot at least
    // 1/fireRate s ago. An empty magazine starts a reload instead.
    void Fire();
    // Refills the magazine after reloadTime from the spare bullets; nothing when full or out.
    void Reload();
    void FinishReload();
    // The object hit by the last shot; empty when it hit nothing.
    Ref<GameObject> lastHit() const { return lastHit_; }
    // 1 at a shot, easing back to 0 over a quarter second of game time.
    float recoil() const;
    bool muzzleFlashing() const;
    // How far the reload has come, 0 to 1; 0 when not reloading.
    float reloadProgress() const;
    // A shot hit an enemy in the last quarter second; headMarker when it was a headshot.
    bool hitMarker() const;
    bool headMarker() const;

    void OnEnable() override;
    void Update() override;

    static void Register(Registry& r);

private:
    Transform& Muzzle() const;
    void Play(AudioSource* sound) const;
    double nextShot_ = 0;
    double shotAt_ = -1e9, reloadAt_ = 0, hitAt_ = -1e9;
    bool hitHead_ = false;
    Ref<GameObject> lastHit_;
    // The model's pose with no kick, taken the first time it is moved.
    bool restTaken_ = false;
    Vector3 restPosition_{0, 0, 0};
    Quaternion restRotation_{1, 0, 0, 0};
};

// The weapons the player carries, each an object with an FPSWeapon. When first active it draws
// the one at the stored index "SelectedItem" and hides the others; an index past the list
// draws the first, with a warning.
class PlayerWeapons : public Behaviour {
public:
    std::vector<Ref<FPSWeapon>> weapons;
    int currentWeapon = 0;
    bool fireHeld = false;

    FPSWeapon* current() const;
    // Shots and reloads only while play runs: time at its normal pace (no panel open) and
    // the player alive.
    bool playRunning() const;
    void SelectWeapon(int index);
    void OnFireDown();
    void OnFireUp();
    void ReloadCurrent();

    void Start() override;
    void Update() override;

    static void Register(Registry& r);
};

// An enemy. It chases the player once within `chaseRange`, attacks within `attackRange` every
// `attackInterval` seconds, and on death plays its death clip, stops colliding, is removed from
// the NPC registry and is destroyed `removeDelay` seconds later. With a NavigationAgent it walks
// the navigation mesh at the agent's speed, steering round the others and round obstacles, and
// when the others hem it in near the player it stops and waits its turn a few seconds;
// without one it walks straight at the player at `speed`. Animator bools: "Walk", "Attack",
// "Dead".
class Enemy : public Behaviour {
public:
    float hitPoints = 100;
    float initialHitPoints = 0;  // taken from hitPoints when created
    float chaseRange = 30;
    float attackRange = 1.6f;
    float attackDamage = 10;
    float attackInterval = 1;
    float speed = 2.5f;
    float removeDelay = 3;
    std::string deathClip = "Death";  // on the object's Animation, when it has one
    bool dead = false;
    bool chasing = false;
    int attacks = 0;
    // Raised once when the enemy dies, after the registry has reported the kill.
    EventList onDeath;

    // Reports the damage to the enemy's health bar; at zero or below the enemy dies once.
    void ApplyDamage(float damage);
    // Hemmed in by the others round the player, it has stopped to wait its turn.
    bool isWaiting() const;
    // Its body shows the last hit for a tenth of a second.
    bool isFlashing() const { return flashing_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    static void Register(Registry& r);

private:
    void Die();
    // A hit lights the body for a moment; on death it falls over backwards and fades out
    // before it is removed.
    Routine Flash();
    Routine FallAndFade();
    void TakeColours();
    void SetAnimation(bool walk, bool attack, bool fallen);
    // Plans again at most every half second, once the player has left the end of its path;
    // a path that cannot be found leaves it idle, said once, and is tried again.
    void ChaseAlongTheMesh(NavigationAgent& agent, const Vector3& target, float distance);
    Ref<NavigationAgent> agent_;  // on the enemy's object, found when it is created
    double nextAttack_ = 0;
    double nextRepath_ = 0;
    Vector3 pathTarget_{0, 0, 0};  // where the last plan led
    bool lostPath_ = false;
    double hemmedSince_ = -1;   // when it began to stand still in the press, or -1
    double waitUntil_ = 0;      // waiting its turn in the press until then
    Vector3 facedTo_{0, 0, 0};  // the way to the player when it last turned to face it
    Quaternion facing_{1, 0, 0, 0};
    int pose_ = -1;  // the animator bools last written
    // Its renderers and their own colours, taken at the first hit.
    std::vector<std::pair<Ref<MeshRenderer>, Color>> colours_;
    bool flashing_ = false;
    double flashUntil_ = 0;
};

// On an enemy's head collider object, below the Enemy. The first hit switches the collider off
// (so the head counts once), reports the headshot and deals damage × damageMultiplier.
class HeadZone : public Behaviour {
public:
    float damageMultiplier = 4;
    int headshots = 0;

    void Hit(float damage);

    static void Register(Registry& r);
};

// The live enemies of the scene. An enemy registers when it first acts and is removed when it
// dies; the removal reports the kill to the current objective and the shooting manager.
class NPCRegistry : public Behaviour {
public:
    static inline Ref<NPCRegistry> instance;

    int registered = 0;  // enemies ever registered
    int removed = 0;

    void Add(Enemy& enemy);
    // Nothing for an enemy that is not registered (never, or already removed).
    void Remove(Enemy& enemy);
    int count() const;

    void Awake() override;

    static void Register(Registry& r);

private:
    std::vector<Ref<Enemy>> live_;
};

// A trigger volume that gives the player `healthToAdd` hit points and disappears; a player at
// full health leaves it lying.
class HealthPickup : public Behaviour {
public:
    float healthToAdd = 25;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    static void Register(Registry& r);

private:
    bool taken_ = false;
};

// On the combat HUD: keeps its live widgets in step with the player and the drawn weapon after
// every frame's updates, so a shot shows in the frame it was fired. Each widget is optional.
//   ammoText         "12 / 48": the magazine and the spare bullets ("12 / -" without end)
//   reloadBar        shown while reloading, its fill the reload's progress
//   hitMarker        shown while the last shot's hit marker lasts; white, red for a headshot
//   hurtEdges        red edges whose alpha follows the player's hurt flash
//   lowHealthWarning shown while the player lives at or below lowHealthFraction of the maximum
class CombatFeedback : public Behaviour {
public:
    Ref<PlayerWeapons> weapons;
    Ref<FPSPlayer> player;
    Ref<Text> ammoText;
    Ref<Image> reloadBar;
    Ref<Image> hitMarker;
    std::vector<Ref<Image>> hurtEdges;
    Ref<GameObject> lowHealthWarning;
    float lowHealthFraction = 0.3f;

    void LateUpdate() override;

    static void Register(Registry& r);
};
