#include "hud/HealthText.h"

#include <charconv>
#include <string>

#include "kit/Shooter.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

// A number the way the HUD writes it: shortest form, no trailing zeros ("100", "-5", "37.5").
std::string DecimalText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Text that is not a number leaves the result at 0.
float ParseDecimal(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void HealthText::Start() {
    guiTextComponent = GetComponent<Text>();
    if (Text* text = guiTextComponent.Get()) text->color = textColor;
    // A value health is not expected to have, so the first Update sees a change and writes the
    // text even when health is 0.
    oldHealthGui = -512;
    // The search runs once, 2 s after start; a player that appears later is not picked up unless
    // CheckForHealth is called again.
    Invoke("CheckForHealth", 2);
}

void HealthText::Update() {
    if (healthGui != oldHealthGui) {
        if (Text* text = guiTextComponent.Get())
            text->text = healthGui < 0 && !showNegativeHP ? std::string("Health : 0")
                                                          : "Health : " + DecimalText(healthGui);
        oldHealthGui = healthGui;
    }
    currentHealthpoints = ParseDecimal(DecimalText(healthGui));
    // Frames go on while time is frozen (the game-over panel): the bar matches the text there.
    if (Time::timeScale() == 0) FollowPlayer();
}

void HealthText::FixedUpdate() {
    FollowPlayer();
}

void HealthText::FollowPlayer() {
    // A player still inactive at the 2 s search (behind a briefing) is taken up as soon as it
    // wakes, so the bar never stands still for the rest of the level.
    if (!fPSPlayer && searched_ && FPSPlayer::instance) {
        fPSPlayer = FPSPlayer::instance;
        maxHitPoints = fPSPlayer->maxHitPoints;
    }
    if (fPSPlayer) FillHealthBar();
}

// With 37.5 points of a maximum of 150 the fill is 0.25. The maximum is read from the player on
// each call, so a change to it shows in the bar without another CheckForHealth.
void HealthText::FillHealthBar() {
    FPSPlayer* player = fPSPlayer.Get();
    if (player == nullptr) return;
    // No maximum to measure by gives an empty bar, not a division by zero.
    fillPoints = player->maxHitPoints > 0 ? currentHealthpoints / player->maxHitPoints : 0;
    if (Image* bar = healthBarFiller.Get()) bar->SetFillAmount(fillPoints);
}

void HealthText::CheckForHealth() {
    searched_ = true;
    fPSPlayer = Object::FindObjectOfType<FPSPlayer>();
    FPSPlayer* player = fPSPlayer.Get();
    if (player == nullptr) {
        Debug::LogWarning("HealthText '" + gameObject().name() +
                          "': CheckForHealth found no FPSPlayer in the scene; the health bar "
                          "waits for one to become active");
        return;
    }
    maxHitPoints = player->maxHitPoints;
}

void HealthText::Register(Registry& r) {
    r.Class<HealthText>("HealthText")
        .Base<Behaviour>()
        .Field("healthGui", &HealthText::healthGui)
        .Field("oldHealthGui", &HealthText::oldHealthGui)
        .Field("textColor", &HealthText::textColor)
        .Field("showNegativeHP", &HealthText::showNegativeHP)
        .Field("guiTextComponent", &HealthText::guiTextComponent)
        .Field("healthBarFiller", &HealthText::healthBarFiller)
        .Field("maxHitPoints", &HealthText::maxHitPoints)
        .Field("currentHealthpoints", &HealthText::currentHealthpoints)
        .Field("fillPoints", &HealthText::fillPoints)
        .Field("fPSPlayer", &HealthText::fPSPlayer)
        .Method("FillHealthBar", &HealthText::FillHealthBar)
        .Method("CheckForHealth", &HealthText::CheckForHealth);
}
