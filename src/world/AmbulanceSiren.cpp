/*
 * Starts a light-switching loop on enabling, if the stored sound setting is 0, and stops it on
 * disabling.
 */
#include "world/AmbulanceSiren.h"

#include "gameplay/GameConfiguration.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"

void AmbulanceSiren::OnEnable() {
    if (PlayerPrefs::GetInt(GameConfiguration::SoundKey) != 0) return;
    StartRoutine(Flash());
}

// Disabling alone would leave the routine running; the lights must stop with the siren.
void AmbulanceSiren::OnDisable() {
    // Also keeps a later enabling from running two loops that flip the same flag.
    StopAllRoutines();
}

Routine AmbulanceSiren::Flash() {
    for (;;) {
        // The flag outlives the loop: stopped on blue, the next run begins with red.
        blue = !blue;
        if (BlueLight) BlueLight->SetActive(blue);
        if (RedLight) RedLight->SetActive(!blue);
        co_await WaitForSeconds(0.3);
    }
}

void AmbulanceSiren::Register(Registry& r) {
    r.Class<AmbulanceSiren>("AmbulanceSiren")
        .Base<Behaviour>()
        .Field("BlueLight", &AmbulanceSiren::BlueLight)
        .Field("RedLight", &AmbulanceSiren::RedLight);
}
