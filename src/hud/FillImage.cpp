/*
 * Adds to the image's fill frame by frame until it is full, then sets isFill so that later frames
 * do nothing.
 */
#include "hud/FillImage.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UI.h"

void FillImage::Start() {
    img = GetComponent<Image>();
    if (!img) Debug::LogError("FillImage on " + gameObject().Path() + " needs an Image beside it");
}

void FillImage::Update() {
    if (isFill || !img) return;
    // A Speed of 0.5 fills an empty image in about 2 s; an image that starts full is marked done
    // in the first Update.
    if (img->fillAmount() < 1) img->SetFillAmount(img->fillAmount() + Time::deltaTime() * Speed);
    if (img->fillAmount() >= 1) isFill = true;
}

void FillImage::Register(Registry& r) {
    r.Class<FillImage>("FillImage").Base<Behaviour>().Field("Speed", &FillImage::Speed);
}
