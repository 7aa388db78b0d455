#pragma once
// How the shooter kit reaches the game: by the registered names of the game's behaviours, their
// fields and methods, in the running scene. The kit never includes game code, so a renamed or
// missing collaborator shows up as a warning in the log, never as a link error or a crash.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/Value.h"

namespace GameCalls {

// A game type's registered method or field the kit reaches by name. Every one is declared here
// once, in kGameMembers; a test checks each against the registry once all types are registered.
struct GameMember {
    const char* type;
    const char* member;
    bool method;  // a method to call, else a field to read or write
};

inline constexpr GameMember kShowHeadshot{"ShootingManager", "ShowHeadshotOnScreen", true};
inline constexpr GameMember kUpdateEnemyCount{"ShootingManager", "UpdateEnemyCount", true};
inline constexpr GameMember kEnemyKilled{"ObjecttiveController", "EnemyKilled", true};
inline constexpr GameMember kHasEnemies{"ObjecttiveController", "hasEnemies", false};
inline constexpr GameMember kUpdateHealthBar{"EnemyHealthBar", "UpdateHealthBar", true};
inline constexpr GameMember kPlayerDied{"GameManager", "PlayerDied", true};
inline constexpr GameMember kHealthGui{"HealthText", "healthGui", false};
inline constexpr GameMember kCurrentLevel{"GameManager", "currentLevelController", false};
inline constexpr GameMember kCurrentObjective{"LevelController", "currentObjectiveController",
                                              false};

inline constexpr std::array<GameMember, 9> kGameMembers = {
    kShowHeadshot, kUpdateEnemyCount, kEnemyKilled,  kHasEnemies,      kUpdateHealthBar,
    kPlayerDied,   kHealthGui,        kCurrentLevel, kCurrentObjective};

// The first component of the registered type `type` on an active object, in document order;
// nullptr when there is none or no such type is registered.
Component* Find(std::string_view type);
std::vector<Component*> FindAll(std::string_view type);
// The component of that type on `object`; nullptr when it has none.
Component* On(const GameObject& object, std::string_view type);
// What a reference field holds, as the component or object it names; nullptr when empty.
Object* Resolve(const Value& reference);

// Calls a registered method of `target`; false, with a warning, when it has no such method.
bool Call(Component& target, std::string_view method, const Value& arg = {});
// A registered field's value; null, with a warning, when there is no such field.
Value Read(const Component& target, std::string_view field);
bool Write(Component& target, std::string_view field, const Value& value);

// Logs `message` as a warning the first time `key` is met in this run.
void WarnOnce(const std::string& key, const std::string& message);
// The warnings already given, reset with every new world.
std::vector<std::string>& Warned();

// The current objective of the level flow (GameManager -> currentLevelController ->
// currentObjectiveController); nullptr when any step is missing.
Component* CurrentObjective();

}  // namespace GameCalls
