/*
 * Runs the splash as one timed routine that ends by loading the menu.
 */
#include "menus/SplashScreen.h"

#include "platform/Animation.h"
#include "platform/Registry.h"
#include "platform/SceneManager.h"

namespace {
constexpr double kArtworkDelay = 0.5;
constexpr int kMenuScene = 1;
}  // namespace

void SplashScreen::Start() {
    // Started by name, so it depends on the PlaySplash entry in Register.
    StartRoutine("PlaySplash");
}

Routine SplashScreen::PlaySplash() {
    co_await WaitForSeconds(kArtworkDelay);
    if (Animator* artwork = Splash.Get()) artwork->SetEnabled(true);
    // Counted from the artwork's start: by default 0.5 + 3.5 = 4 s in total, even without an
    // Animator.
    co_await WaitForSeconds(SceneTime);
    SceneManager::LoadScene(kMenuScene);
}

void SplashScreen::Register(Registry& r) {
    r.Class<SplashScreen>("SplashScreen")
        .Base<Behaviour>()
        .Field("Splash", &SplashScreen::Splash)
        .Field("SceneTime", &SplashScreen::SceneTime)
        .Method("PlaySplash", &SplashScreen::PlaySplash);
}
