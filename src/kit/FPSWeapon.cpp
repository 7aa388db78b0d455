/*
 * Runs one weapon: firing, ammunition, reloading, and the timed feedback drawn from them. Fire
 * spends a bullet, casts a ray and passes the damage to a HeadZone or an Enemy; with an empty
 * magazine it calls Reload instead, and FinishReload moves the bullets over after reloadTime.
 * Shots, hits and reloads only store their start time, and recoil, muzzle flash, hit marker and
 * reload progress are worked out from it on demand. Update uses those values to pose the model,
 * and the HUD can read the same ones.
 */
#include <algorithm>

#include "kit/GameCalls.h"
#include "kit/Kit.h"
#include "kit/Shooter.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {

// Triggers along the way are looked through, up to this many.
constexpr int kMaxLookThrough = 8;
// How the weapon answers a shot: the kick eases off over this long, the flash shows for this
// long, and the hit marker stays for this long.
constexpr double kRecoilSeconds = 0.25;
constexpr double kFlashSeconds = 0.06;
constexpr double kMarkerSeconds = 0.25;
// The model's kick at a shot: back towards the eye and the muzzle up.
constexpr float kKickBack = 0.06f;
constexpr float kKickDegrees = 9;
// Lowered out of the way while reloading.
constexpr float kReloadDrop = 0.12f;
constexpr float kReloadTilt = 35;

// Climbs from the collider to the scene root, so colliders on the player's children count as the
// player's too.
bool IsPlayers(const Collider& c) {
    const FPSPlayer* player = FPSPlayer::instance.Get();
    if (player == nullptr) return false;
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent())
        if (t == &player->transform()) return true;
    return false;
}

// The nearest solid collider along the ray that is not the player's.
bool Shoot(Vector3 origin, const Vector3& direction, float range, RaycastHit& hit) {
    float travelled = 0;
    for (int i = 0; i < kMaxLookThrough; ++i) {
        if (!Physics::Raycast(origin, direction, hit, range - travelled)) return false;
        if (!hit.collider->isTrigger && !IsPlayers(*hit.collider)) {
            // Raycast measured from the last restart; adding the stretch already covered gives the
            // distance from the muzzle.
            hit.distance += travelled;
            return true;
        }
        // The next ray starts a centimetre past the surface, so it does not meet the same one
        // again. The step counts towards the range: with range 100 and a trigger at 30, the next
        // ray may go 69.99.
        constexpr float kStep = 0.01f;
        travelled += hit.distance + kStep;
        origin = hit.point + direction * kStep;
        if (travelled >= range) return false;
    }
    // Eight skipped colliders in a row end the shot as a miss, even with range left.
    return false;
}

// Nearest match going up, starting with the object itself, so a collider on a limb finds the Enemy
// on its root.
template <class T>
T* InParents(Transform& t) {
    for (Transform* p = &t; p != nullptr; p = p->parent())
        if (T* found = p->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace

// A weapon under a FirstPersonRig shoots from the rig along its view, so the kick and reload tilt
// given to the model do not move the aim. Elsewhere it shoots from its own transform.
Transform& FPSWeapon::Muzzle() const {
    if (auto* rig = InParents<FirstPersonRig>(transform())) return rig->transform();
    return transform();
}

void FPSWeapon::OnEnable() {
    lastHit_.Reset();
}

void FPSWeapon::Play(AudioSource* sound) const {
    if (sound != nullptr && sound->isActiveAndEnabled()) sound->Play();
}

// 1 at the moment of the shot, falling evenly to 0: after 0.125 s it is 0.5.
float FPSWeapon::recoil() const {
    double since = Time::time() - shotAt_;
    return since < 0 || since >= kRecoilSeconds ? 0.0f : float(1 - since / kRecoilSeconds);
}

bool FPSWeapon::muzzleFlashing() const {
    double since = Time::time() - shotAt_;
    return since >= 0 && since < kFlashSeconds;
}

float FPSWeapon::reloadProgress() const {
    if (!reloading || reloadTime <= 0) return 0;
    return std::clamp(float((Time::time() - reloadAt_) / reloadTime), 0.0f, 1.0f);
}

bool FPSWeapon::hitMarker() const {
    double since = Time::time() - hitAt_;
    return since >= 0 && since < kMarkerSeconds;
}

// hitHead_ keeps its value after the marker has gone, so it counts only while hitMarker() holds.
bool FPSWeapon::headMarker() const {
    return hitHead_ && hitMarker();
}

void FPSWeapon::Update() {
    if (GameObject* flash = muzzleFlash.Get())
        if (flash->activeSelf() != muzzleFlashing()) flash->SetActive(muzzleFlashing());
    Transform* m = model.Get();
    if (m == nullptr) return;
    // The rest pose is taken once, before the first offset is applied. Later poses are built from
    // it and not from the current pose, so offsets never add up from frame to frame.
    if (!restTaken_) {
        restTaken_ = true;
        restPosition_ = m->localPosition;
        restRotation_ = m->localRotation;
    }
    // Eased so the kick snaps back quickly at first and settles softly.
    float kick = recoil() * recoil();
    // Down over the first quarter of the reload, held, then up over the last: progress 0.1 gives
    // 0.4, 0.5 is capped at 1, and 0.9 gives 0.4 again.
    float lowered =
        reloading ? std::min(1.0f, 4 * std::min(reloadProgress(), 1 - reloadProgress())) : 0.0f;
    m->localPosition = restPosition_ + Vector3{0, -kReloadDrop * lowered, -kKickBack * kick};
    m->localRotation =
        restRotation_ * Math::Euler({-kKickDegrees * kick + kReloadTilt * lowered, 0, 0});
}

void FPSWeapon::Fire() {
    if (!isActiveAndEnabled() || reloading || Time::time() < nextShot_) return;
    if (bulletsLeft <= 0) {
        Reload();
        return;
    }
    --bulletsLeft;
    ++shotsFired;
    shotAt_ = Time::time();
    // fireRate is in shots per second, so 10 means 0.1 s between shots; zero or less sets no wait.
    nextShot_ = Time::time() + (fireRate > 0 ? 1.0 / fireRate : 0.0);
    Play(shotSound.Get());
    // Cleared before the ray, so a miss leaves no last hit from an earlier shot.
    lastHit_.Reset();
    Transform& muzzle = Muzzle();
    RaycastHit hit;
    if (!Shoot(muzzle.position(), muzzle.forward(), range, hit)) return;
    lastHit_ = &hit.collider->gameObject();
    if (auto* head = hit.collider->GetComponent<HeadZone>()) {
        const int before = head->headshots;
        head->Hit(damage);
        hitAt_ = Time::time();
        // The zone's own count tells whether it took this as a headshot. If the count did not
        // rise, the marker still shows, in the body colour.
        hitHead_ = head->headshots > before;
        if (hitHead_) Play(headshotSound.Get());
    } else if (auto* enemy = InParents<Enemy>(hit.collider->transform())) {
        // Checked before the damage is dealt, because a killing shot sets dead and would otherwise
        // show no marker.
        if (!enemy->dead) {
            hitAt_ = Time::time();
            hitHead_ = false;
        }
        enemy->ApplyDamage(damage);
    }
}

void FPSWeapon::Reload() {
    // Only exactly zero spare bullets refuse a reload; a negative count is endless and passes.
    if (reloading || bulletsLeft >= magazineSize || spareBullets == 0) return;
    reloading = true;
    reloadAt_ = Time::time();
    // The call goes by name, so the string must change together with the method and its
    // registration.
    Invoke("FinishReload", reloadTime);
}

void FPSWeapon::FinishReload() {
    int wanted = magazineSize - bulletsLeft;
    // With a magazine of 30, 12 left and 10 spare, 18 are wanted but 10 taken, leaving 22 loaded
    // and none spare.
    int taken = spareBullets < 0 ? wanted : std::min(wanted, spareBullets);
    bulletsLeft += taken;
    if (spareBullets >= 0) spareBullets -= taken;
    reloading = false;
}

void FPSWeapon::Register(Registry& r) {
    r.Class<FPSWeapon>("FPSWeapon")
        .Base<Behaviour>()
        .Field("weaponName", &FPSWeapon::weaponName)
        .Field("range", &FPSWeapon::range)
        .Field("damage", &FPSWeapon::damage)
        .Field("fireRate", &FPSWeapon::fireRate)
        .Field("magazineSize", &FPSWeapon::magazineSize)
        .Field("bulletsLeft", &FPSWeapon::bulletsLeft)
        .Field("spareBullets", &FPSWeapon::spareBullets)
        .Field("reloadTime", &FPSWeapon::reloadTime)
        .Field("reloading", &FPSWeapon::reloading)
        .Field("shotsFired", &FPSWeapon::shotsFired)
        .Field("model", &FPSWeapon::model)
        .Field("muzzleFlash", &FPSWeapon::muzzleFlash)
        .Field("shotSound", &FPSWeapon::shotSound)
        .Field("headshotSound", &FPSWeapon::headshotSound)
        .ReadOnly("lastHit", &FPSWeapon::lastHit)
        .ReadOnly("recoil", &FPSWeapon::recoil)
        .ReadOnly("muzzleFlashing", &FPSWeapon::muzzleFlashing)
        .ReadOnly("reloadProgress", &FPSWeapon::reloadProgress)
        .ReadOnly("hitMarker", &FPSWeapon::hitMarker)
        .ReadOnly("headMarker", &FPSWeapon::headMarker)
        .Method("Fire", &FPSWeapon::Fire)
        .Method("Reload", &FPSWeapon::Reload)
        .Method("FinishReload", &FPSWeapon::FinishReload);
}
