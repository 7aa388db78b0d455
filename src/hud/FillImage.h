#pragma once
// Fills the image on its object from its current fill to full, Speed per second, once.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Image;
class Registry;

class FillImage : public Behaviour {
public:
    float Speed = 0;

    void Start() override;
    void Update() override;

    static void Register(Registry& r);

private:
    bool isFill = false;
    Ref<Image> img;
};
