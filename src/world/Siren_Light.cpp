/*
 * Flips a flag on a repeating timer and drives two lights from it in opposite states.
 */
#include "world/Siren_Light.h"

#include "platform/Registry.h"

void Siren_Light::Start() {
    // The timer names its method by string, the same string Register uses, so a rename has to
    // change both.
    InvokeRepeating("LightOn", 0, speed);
}

void Siren_Light::LightOn() {
    // Flipped before it is used: it starts false, so the first call turns Light1 on and Light2
    // off.
    IsRed = !IsRed;
    if (Light1) Light1->SetActive(IsRed);
    if (Light2) Light2->SetActive(!IsRed);
}

void Siren_Light::Register(Registry& r) {
    r.Class<Siren_Light>("Siren_Light")
        .Base<Behaviour>()
        .Field("speed", &Siren_Light::speed)
        .Field("Light1", &Siren_Light::Light1)
        .Field("Light2", &Siren_Light::Light2)
        .Method("LightOn", &Siren_Light::LightOn);
}
