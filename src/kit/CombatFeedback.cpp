/*
 * Copies the state of the carried weapon and the player onto the HUD once a frame, in LateUpdate.
 * Each reference is fetched afresh and checked for null, so a missing widget is skipped and a
 * missing weapon or player reads as nothing to show. The fades and timers are worked out by
 * FPSWeapon and FPSPlayer; here they only become text, fill amounts, visibility and alpha.
 */
#include <cmath>
#include <string>

#include "kit/Shooter.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

constexpr Color kHitColour{1, 1, 1, 0.95f};
constexpr Color kHeadColour{1, 0.2f, 0.15f, 1};
// The warning pulses twice a second so it catches the eye without hiding the fight.
constexpr double kPulsesPerSecond = 2;

void Show(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void CombatFeedback::LateUpdate() {
    const FPSPlayer* body = player.Get();
    const PlayerWeapons* carried = weapons.Get();
    FPSWeapon* weapon = carried != nullptr ? carried->current() : nullptr;

    if (Text* ammo = ammoText.Get(); ammo != nullptr && weapon != nullptr) {
        // A negative spare count means an endless supply and shows as a dash: 12 bullets with -1
        // spare reads "12 / -".
        std::string shown =
            std::to_string(weapon->bulletsLeft) + " / " +
            (weapon->spareBullets < 0 ? std::string("-") : std::to_string(weapon->spareBullets));
        if (ammo->text != shown) ammo->text = shown;
    }
    if (Image* bar = reloadBar.Get()) {
        bool reloading = weapon != nullptr && weapon->reloading;
        Show(&bar->gameObject(), reloading);
        if (reloading) bar->SetFillAmount(weapon->reloadProgress());
    }
    if (Image* marker = hitMarker.Get()) {
        bool hit = weapon != nullptr && weapon->hitMarker();
        Show(&marker->gameObject(), hit);
        if (hit) marker->color = weapon->headMarker() ? kHeadColour : kHitColour;
    }
    const float hurt = body != nullptr ? body->hurt() : 0.0f;
    for (const Ref<Image>& edge : hurtEdges)
        if (Image* e = edge.Get()) {
            // hurt() falls from 1 to 0, so an edge starts at alpha 0.6 and is switched off once
            // the fade ends.
            Show(&e->gameObject(), hurt > 0);
            e->color.a = 0.6f * hurt;
        }
    if (GameObject* warning = lowHealthWarning.Get()) {
        bool low = body != nullptr && !body->dead && body->isActiveAndEnabled() &&
                   body->hitPoints <= lowHealthFraction * body->maxHitPoints;
        Show(warning, low);
        // The cosine takes the alpha from 1.0 down to 0.1 and back (0.55 plus or minus 0.45), and
        // 6.2832 turns whole pulses into radians. The unscaled clock keeps that pace whatever the
        // time scale.
        if (low)
            if (Text* text = warning->GetComponent<Text>())
                text->color.a =
                    0.55f +
                    0.45f * float(std::cos(Time::unscaledTime() * kPulsesPerSecond * 6.2832));
    }
}

void CombatFeedback::Register(Registry& r) {
    r.Class<CombatFeedback>("CombatFeedback")
        .Base<Behaviour>()
        .Field("weapons", &CombatFeedback::weapons)
        .Field("player", &CombatFeedback::player)
        .Field("ammoText", &CombatFeedback::ammoText)
        .Field("reloadBar", &CombatFeedback::reloadBar)
        .Field("hitMarker", &CombatFeedback::hitMarker)
        .Field("hurtEdges", &CombatFeedback::hurtEdges)
        .Field("lowHealthWarning", &CombatFeedback::lowHealthWarning)
        .Field("lowHealthFraction", &CombatFeedback::lowHealthFraction);
}
