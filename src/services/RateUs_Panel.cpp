/*
 * Collects a star rating and closes the panel in favour of the game-complete panel. review keeps
 * the rating and unlocks the submit button, and submit acts on the kept rating. Submitting closes
 * the panel through a short delayed call, while Cancel closes it at once and leaves the reviewed
 * flag unwritten.
 */
#include "services/RateUs_Panel.h"

#include "gameplay/GameConfiguration.h"
#include "hud/SoundManager.h"
#include "hud/UiController.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace {
void ClickSound() {
    if (SoundManager* sm = SoundManager::instance.Get()) sm->PlaySounds(SoundType::btn_click);
}
}  // namespace

void RateUs_Panel::Start() {
    // Both buttons share one wiring path; the member pointer picks the handler, and an unset
    // button is skipped.
    auto wire = [this](const Ref<Button>& button, void (RateUs_Panel::*handler)()) {
        if (Button* b = button.Get())
            b->onClick.AddListener([self = Ref<RateUs_Panel>(this), handler] {
                if (RateUs_Panel* p = self.Get()) (p->*handler)();
            });
    };
    wire(submitbtn, &RateUs_Panel::submit);
    wire(closeBtn, &RateUs_Panel::Cancel);
}

void RateUs_Panel::review(int _stars) {
    stars = _stars;
    ClickSound();
    // Stars below the rating turn yellow and the rest white, so a lower second choice also clears
    // the higher ones. review(3) paints indices 0 to 2 yellow and 3 onwards white.
    for (int i = 0; i < int(starButtons.size()); ++i) {
        Button* star = starButtons[i].Get();
        Image* image = star != nullptr ? star->GetComponent<Image>() : nullptr;
        if (image != nullptr)
            image->color = i < _stars ? Color{1, 0.92f, 0.016f, 1} : Color::White();
    }
    if (Button* submitButton = submitbtn.Get()) submitButton->interactable = true;
}

void RateUs_Panel::submit() {
    // A rating of 4 opens the store page and 3 does not; both schedule panelactive by name, so
    // that string must follow any renaming.
    if (stars >= 4) {
        DeviceService& device = Platform::device();
        Platform::links().OpenURL(device.Setting("storeDetailsAddress") +
                                  device.applicationIdentifier());
        Invoke("panelactive", 0.009f);
    } else {
        Invoke("panelactive", 0.006f);
    }
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::ReviewedKey, 1);
}

void RateUs_Panel::panelactive() {
    if (UiController* ui = UiController::instance.Get()) {
        ui->ShowRateUsPanael(false);
        ui->ShowGameCompletePanel();
    }
}

void RateUs_Panel::Cancel() {
    ClickSound();
    panelactive();
}

void RateUs_Panel::Register(Registry& r) {
    r.Class<RateUs_Panel>("RateUs_Panel")
        .Base<Behaviour>()
        .Field("closeBtn", &RateUs_Panel::closeBtn)
        .Field("submitbtn", &RateUs_Panel::submitbtn)
        .Field("starButtons", &RateUs_Panel::starButtons)
        .ReadOnly("stars", &RateUs_Panel::chosen)
        .Method("review", &RateUs_Panel::review)
        .Method("submit", &RateUs_Panel::submit)
        .Method("Cancel", &RateUs_Panel::Cancel)
        .Method("panelactive", &RateUs_Panel::panelactive);
}
