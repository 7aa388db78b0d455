/*
 * Forwards typed reads and writes straight to PlayerPrefs, choosing here the fallback for an
 * absent key, and registers the class as a Behaviour.
 */
#include "gameplay/GameConfiguration.h"

#include "platform/Prefs.h"
#include "platform/Registry.h"

void GameConfiguration::Awake() {
    DontDestroyOnLoad(gameObject());
}

void GameConfiguration::SetIntegerKeyValue(std::string_view key, int val) {
    PlayerPrefs::SetInt(key, val);
}

int GameConfiguration::GetIntegerKeyValue(std::string_view key) {
    return PlayerPrefs::GetInt(key, 0);
}

void GameConfiguration::SetStringKeyValue(std::string_view key, std::string_view val) {
    PlayerPrefs::SetString(key, val);
}

// Because of the blank fallback, a caller testing for an empty string does not detect an absent
// key; it has to compare with " ".
std::string GameConfiguration::GetStringKeyValue(std::string_view key) {
    return PlayerPrefs::GetString(key, " ");
}

void GameConfiguration::SetFloatKeyValue(std::string_view key, float val) {
    PlayerPrefs::SetFloat(key, val);
}

float GameConfiguration::GetFloatKeyValue(std::string_view key) {
    return PlayerPrefs::GetFloat(key, 0);
}

void GameConfiguration::Register(Registry& r) {
    r.Class<GameConfiguration>("GameConfiguration").Base<Behaviour>();
}
