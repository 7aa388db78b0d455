/*
 * Hides the HUD by disabling the Canvas beside it while a timeline plays; TimelinePlayer calls
 * FollowTimelines when playback starts or stops, and OnEnable catches up with one already running.
 */
#include "kit/Kit.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/UI.h"

void PlayHud::OnEnable() {
    if (!GetComponent<Canvas>()) {
        Debug::LogError("PlayHud on " + gameObject().Path() +
                        ": no Canvas beside it to hide over cutscenes; put it on the HUD's Canvas");
        return;
    }
    Show(!TimelinePlayer::AnyPlaying());
}

void PlayHud::OnDisable() {
    // FollowTimelines passes over disabled components, so a canvas left hidden here would miss the
    // end of the cutscene.
    Show(true);
}

void PlayHud::FollowTimelines() {
    const bool shown = !TimelinePlayer::AnyPlaying();
    for (PlayHud* hud : FindObjectsOfType<PlayHud>())
        if (hud->enabled()) hud->Show(shown);
}

void PlayHud::Show(bool shown) {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetEnabled(shown);
}

void PlayHud::Register(Registry& r) {
    r.Class<PlayHud>("PlayHud").Base<Behaviour>();
}
