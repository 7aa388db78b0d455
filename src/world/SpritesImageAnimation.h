#pragma once
// A looping flip-book at ten frames per second of game time: frame
// floor(time x 10) mod frame count. With no frames it leaves the renderer alone.

#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;
class SpriteRenderer;

class SpritesImageAnimation : public Behaviour {
public:
    std::vector<Asset<Sprite>> AnimatedImage;
    Ref<SpriteRenderer> animimg;

    void Update() override;

    static void Register(Registry& r);
};
