/*
 * Fades the alpha of the Image on the same object between two values, starting over each time it
 * is enabled. Update advances a progress from 0 to 1, scaled by the Animator's speed if there is
 * one, and Apply turns it into alpha.
 */
#include <algorithm>

#include "kit/Kit.h"
#include "platform/Animation.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UI.h"

void FadeClip::OnEnable() {
    progress_ = 0;
    Apply();
}

void FadeClip::Update() {
    if (progress_ >= 1) return;
    const Animator* animator = GetComponent<Animator>();
    float speed = animator ? animator->speed : 1;
    // Without a positive length there is nothing to divide by, so the fade jumps to its end.
    if (length <= 0) {
        progress_ = 1;
    } else {
        progress_ = std::clamp(progress_ + Time::deltaTime() * speed / length, 0.0f, 1.0f);
    }
    Apply();
}

void FadeClip::Apply() {
    Image* image = GetComponent<Image>();
    if (!image) return;
    // Eased at both ends, so the fade neither jumps off the black nor stops with a snap.
    float t = progress_ * progress_ * (3 - 2 * progress_);
    image->color.a = from + (to - from) * t;
}

void FadeClip::Register(Registry& r) {
    r.Class<FadeClip>("FadeClip")
        .Base<Behaviour>()
        .Field("from", &FadeClip::from)
        .Field("to", &FadeClip::to)
        .Field("length", &FadeClip::length)
        .ReadOnly("progress", &FadeClip::progress);
}
