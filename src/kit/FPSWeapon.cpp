/*
 * Fires a hitscan weapon and manages its ammunition. Fire checks that the weapon is ready, spends
 * a bullet, casts a ray from the muzzle and hands the damage to a HeadZone or, failing that, to an
 * Enemy at or above the object hit. An empty magazine makes Fire ask for a reload instead, and
 * `reloading` then blocks shots until the delayed FinishReload moves bullets across.
 */
#include "kit/GameCalls.h"
#include "platform/Kit.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Shooter.h"
#include "platform/Time.h"

namespace {

// Triggers along the way are looked through, up to this many.
constexpr int kMaxLookThrough = 8;

bool IsPlayers(const Collider& c) {
    const FPSPlayer* player = FPSPlayer::instance.Get();
    if (player == nullptr) return false;
    // Walks up the parents, so colliders on the player's child objects count as the player's too.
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
            // The last cast began at the moved origin, so the stretch already covered is added: a
            // trigger at 10 and a wall 5 past the new start report about 15.
            hit.distance += travelled;
            return true;
        }
        constexpr float kStep = 0.01f;
        travelled += hit.distance + kStep;
        origin = hit.point + direction * kStep;
        if (travelled >= range) return false;
    }
    return false;
}

template <class T>
T* InParents(Transform& t) {
    for (Transform* p = &t; p != nullptr; p = p->parent())
        if (T* found = p->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace

Transform& FPSWeapon::Muzzle() const {
    if (auto* rig = InParents<FirstPersonRig>(transform())) return rig->transform();
    return transform();
}

void FPSWeapon::OnEnable() {
    lastHit_.Reset();
}

void FPSWeapon::Fire() {
    if (!isActiveAndEnabled() || reloading || Time::time() < nextShot_) return;
    if (bulletsLeft <= 0) {
        Reload();
        return;
    }
    --bulletsLeft;
    ++shotsFired;
    // A rate of 4 allows the next shot 0.25 seconds later; zero or less sets no wait.
    nextShot_ = Time::time() + (fireRate > 0 ? 1.0 / fireRate : 0.0);
    lastHit_.Reset();
    Transform& muzzle = Muzzle();
    RaycastHit hit;
    if (!Shoot(muzzle.position(), muzzle.forward(), range, hit)) return;
    lastHit_ = &hit.collider->gameObject();
    // HeadZone passes its multiplied damage on to the enemy itself, so only one branch may run.
    if (auto* head = hit.collider->GetComponent<HeadZone>())
        head->Hit(damage);
    else if (auto* enemy = InParents<Enemy>(hit.collider->transform()))
        enemy->ApplyDamage(damage);
}

void FPSWeapon::Reload() {
    if (reloading || bulletsLeft >= magazineSize || spareBullets == 0) return;
    reloading = true;
    Invoke("FinishReload", reloadTime);
}

void FPSWeapon::FinishReload() {
    int wanted = magazineSize - bulletsLeft;
    // Negative spare bullets mean an endless supply. With a magazine of 30, 12 left and 10 spare,
    // 18 are wanted and 10 taken, which leaves 22 loaded and 0 spare.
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
        .ReadOnly("lastHit", &FPSWeapon::lastHit)
        .Method("Fire", &FPSWeapon::Fire)
        .Method("Reload", &FPSWeapon::Reload)
        .Method("FinishReload", &FPSWeapon::FinishReload);
}
