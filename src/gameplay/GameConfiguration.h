#pragma once
// The names of the keys the game keeps in the preference store, and typed pass-throughs to it.
// Everything is static, so callers never need the instance; the instance placed in a scene
// only keeps its object alive across scene loads. No value is cached here: every read asks the
// store, so a write in one scene is seen by the next read in any other.

#include <string>
#include <string_view>

#include "platform/Behaviour.h"

class Registry;

class GameConfiguration : public Behaviour {
public:
    static inline const std::string GoldKey = "Gold";
    static inline const std::string CoinsKey = "Coins";
    static inline const std::string GemsKey = "Gems";
    static inline const std::string GunKey = "Gun";
    static inline const std::string SelectedItemKey = "SelectedItem";
    static inline const std::string XPKey = "XP";
    static inline const std::string SelectedLevelKey = "SelectedLevel";
    static inline const std::string TPSCompletedLevelsKey = "TPSCompletedLevels";
    static inline const std::string FPSCompletedLevelsKey = "FPSCompletedLevels";
    // The zombie mode's level choice and progress, apart from the story mode's.
    static inline const std::string ZombieSelectedLevelKey = "ZombieSelectedLevel";
    static inline const std::string ZombieCompletedLevelsKey = "ZombieCompletedLevels";
    static inline const std::string SelectedModeKey = "SelectedMode";
    static inline const std::string SelectedEnvironmentKey = "SelectedEnvironment";
    static inline const std::string SoundKey = "Sound";
    static inline const std::string MusicKey = "Music";
    static inline const std::string ReviewedKey = "Reviewed";
    static inline const std::string GiveRewardKey = "Rewarded";
    static inline const std::string FirstTimePlayedKey = "FirstTimePlayed";

    void Awake() override;

    static void SetIntegerKeyValue(std::string_view key, int val);
    // 0 when the key is absent.
    static int GetIntegerKeyValue(std::string_view key);
    static void SetStringKeyValue(std::string_view key, std::string_view val);
    // A single blank when the key is absent (a direct store read gives the empty string).
    static std::string GetStringKeyValue(std::string_view key);
    static void SetFloatKeyValue(std::string_view key, float val);
    // 0 when the key is absent.
    static float GetFloatKeyValue(std::string_view key);

    static void Register(Registry& r);
};
