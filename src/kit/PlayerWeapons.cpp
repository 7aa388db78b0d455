/*
 * Draws one of the carried weapons and turns fire and reload input into calls on it. SelectWeapon
 * sets the index that current() looks up. The pointer handlers only record fireHeld; Update acts
 * on it, together with the buttons, while play runs.
 */
#include <string>

#include "kit/Shooter.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Time.h"

FPSWeapon* PlayerWeapons::current() const {
    // The index can be out of range, as with an empty list; callers take null as nothing to do.
    if (currentWeapon < 0 || currentWeapon >= int(weapons.size())) return nullptr;
    return weapons[currentWeapon].Get();
}

void PlayerWeapons::SelectWeapon(int index) {
    if (index < 0 || index >= int(weapons.size())) {
        Debug::LogWarning("PlayerWeapons '" + gameObject().name() + "': no weapon " +
                          std::to_string(index) + " among " + std::to_string(weapons.size()) +
                          "; the first is drawn");
        index = 0;
    }
    currentWeapon = index;
    for (int i = 0; i < int(weapons.size()); ++i)
        if (FPSWeapon* w = weapons[i].Get()) w->gameObject().SetActive(i == index);
}

void PlayerWeapons::Start() {
    // An empty list would otherwise log a warning about a weapon that was never there.
    if (weapons.empty()) return;
    SelectWeapon(PlayerPrefs::GetInt("SelectedItem"));
}

void PlayerWeapons::OnFireDown() {
    fireHeld = true;
}

void PlayerWeapons::OnFireUp() {
    fireHeld = false;
}

void PlayerWeapons::ReloadCurrent() {
    if (FPSWeapon* w = current()) w->Reload();
}

bool PlayerWeapons::playRunning() const {
    // With no player in the scene, the time scale alone decides.
    const FPSPlayer* player = FPSPlayer::instance.Get();
    // Any panel over play (an objective's text, the pause panel, game over) slows or stops time.
    return Time::timeScale() == 1 && (player == nullptr || !player->dead);
}

void PlayerWeapons::Update() {
    // fireHeld is left as it is during a pause, so a control still held fires again once play
    // resumes.
    if (!playRunning()) return;
    if (Input::GetButton("Reload")) ReloadCurrent();
    // Fire is called on each frame of a hold; the weapon's own fireRate spaces the shots.
    if (fireHeld || Input::GetButton("Fire1"))
        if (FPSWeapon* w = current()) w->Fire();
}

void PlayerWeapons::Register(Registry& r) {
    r.Class<PlayerWeapons>("PlayerWeapons")
        .Base<Behaviour>()
        .Field("weapons", &PlayerWeapons::weapons)
        .Field("currentWeapon", &PlayerWeapons::currentWeapon)
        .Field("fireHeld", &PlayerWeapons::fireHeld)
        .ReadOnly("playRunning", &PlayerWeapons::playRunning)
        .Method("SelectWeapon", &PlayerWeapons::SelectWeapon)
        .Method("OnFireDown", &PlayerWeapons::OnFireDown)
        .Method("OnFireUp", &PlayerWeapons::OnFireUp)
        .Method("ReloadCurrent", &PlayerWeapons::ReloadCurrent);
}
