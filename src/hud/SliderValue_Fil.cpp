/*
 * Remembers the image's authored fill in Awake, empties the image in Start and lets Update raise
 * it back to that level, with OnDisable emptying it for the next round.
 */
#include "hud/SliderValue_Fil.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UI.h"

void SliderValue_Fil::Awake() {
    img = GetComponent<Image>();
    if (!img) {
        Debug::LogError("SliderValue_Fil on " + gameObject().Path() + " needs an Image beside it");
        return;
    }
    // Has to be read before Start sets the fill to 0, or there would be no target to climb to.
    _maxvalue = img->fillAmount();
}

void SliderValue_Fil::Start() {
    if (img) img->SetFillAmount(0);
}

void SliderValue_Fil::Update() {
    // With a target of 0.8 and a speed of 0.4 the climb takes about 2 s.
    if (img && img->fillAmount() < _maxvalue)
        img->SetFillAmount(img->fillAmount() + Time::deltaTime() * speed);
}

void SliderValue_Fil::OnDisable() {
    if (img) img->SetFillAmount(0);
}

void SliderValue_Fil::Register(Registry& r) {
    r.Class<SliderValue_Fil>("SliderValue_Fil")
        .Base<Behaviour>()
        .Field("_maxvalue", &SliderValue_Fil::_maxvalue)
        .Field("speed", &SliderValue_Fil::speed);
}
