#pragma once
// The start-up splash: half a second after the scene starts its artwork animates, and
// SceneTime seconds later the menu scene (build position 1) takes its place.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Animator;
class Registry;

class SplashScreen : public Behaviour {
public:
    Ref<Animator> Splash;
    float SceneTime = 3.5f;

    void Start() override;
    Routine PlaySplash();

    static void Register(Registry& r);
};
