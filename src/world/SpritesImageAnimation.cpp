/*
 * Picks a sprite from a list by the current game time and hands it to the renderer on each update,
 * keeping no counter of its own.
 */
#include "world/SpritesImageAnimation.h"

#include <cmath>

#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

void SpritesImageAnimation::Update() {
    // The empty check also keeps the modulo below from dividing by zero.
    if (AnimatedImage.empty() || !animimg) return;
    // With 4 sprites at 1.37 s: floor(13.7) is 13, and 13 mod 4 picks sprite 1.
    const auto frame = static_cast<long long>(std::floor(Time::time() * 10));
    animimg->sprite = AnimatedImage[size_t(frame % static_cast<long long>(AnimatedImage.size()))];
}

void SpritesImageAnimation::Register(Registry& r) {
    r.Class<SpritesImageAnimation>("SpritesImageAnimation")
        .Base<Behaviour>()
        .Field("AnimatedImage", &SpritesImageAnimation::AnimatedImage)
        .Field("animimg", &SpritesImageAnimation::animimg);
}
