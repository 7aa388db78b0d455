// The platform's preference API, served by the current world's store.
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "platform/Prefs.h"

namespace {
// Looked up on every call and not kept, so preferences follow a change of current world.
PrefStore& Store() {
    return World::Require("PlayerPrefs").prefs();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // The default is used only when the store yields no value, so a stored 0 comes back as 0.
    return Store().GetInt(key).value_or(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key).value_or(defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    // The optional is a local, so its string can be moved out without a copy.
    if (std::optional<std::string> v = Store().GetString(key)) return std::move(*v);
    return std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

// Does nothing, so a call triggers no write; the setters above have already reached the store.
void PlayerPrefs::Save() {}
