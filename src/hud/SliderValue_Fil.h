#pragma once
// Fills the image on its object from empty up to its authored fill, each time it is shown.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Image;
class Registry;

class SliderValue_Fil : public Behaviour {
public:
    // The fill to reach; taken from the image's authored fill when created.
    float _maxvalue = 0;
    float speed = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Empties the image so the fill plays again at the next showing.
    void OnDisable() override;

    static void Register(Registry& r);

private:
    Ref<Image> img;
};
