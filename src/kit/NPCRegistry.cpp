/*
 * Keeps the list of live enemies and passes each removal on to the game, to the current objective
 * and to the shooting manager. Membership in the list is the guard: adding a listed enemy or
 * removing an unlisted one changes no total and reports nothing.
 */
#include <algorithm>

#include "kit/GameCalls.h"
#include "kit/Shooter.h"
#include "platform/Registry.h"

void NPCRegistry::Awake() {
    instance = this;
}

void NPCRegistry::Add(Enemy& enemy) {
    if (std::find(live_.begin(), live_.end(), &enemy) != live_.end()) return;
    live_.push_back(&enemy);
    ++registered;
}

// A reference that has gone empty stays in the list and is skipped here, so three entries with one
// empty give 2.
int NPCRegistry::count() const {
    return int(
        std::count_if(live_.begin(), live_.end(), [](const Ref<Enemy>& e) { return bool(e); }));
}

void NPCRegistry::Remove(Enemy& enemy) {
    auto it = std::find(live_.begin(), live_.end(), &enemy);
    if (it == live_.end()) return;
    live_.erase(it);
    ++removed;
    // The objective first, then the kill counter.
    Component* objective = GameCalls::CurrentObjective();
    if (objective != nullptr) {
        // Read gives null for a missing field, so the type is tested before the value is taken.
        const Value hasEnemies = GameCalls::Read(*objective, GameCalls::kHasEnemies.member);
        if (hasEnemies.IsBool() && hasEnemies.AsBool())
            GameCalls::Call(*objective, GameCalls::kEnemyKilled.member,
                            enemy.gameObject().handle());
    }
    if (Component* shooting = GameCalls::Find(GameCalls::kUpdateEnemyCount.type))
        GameCalls::Call(*shooting, GameCalls::kUpdateEnemyCount.member);
    else
        GameCalls::WarnOnce("NPCRegistry.ShootingManager",
                            "NPCRegistry: no ShootingManager in the scene to count the kill");
}

void NPCRegistry::Register(Registry& r) {
    r.Class<NPCRegistry>("NPCRegistry")
        .Base<Behaviour>()
        .Field("registered", &NPCRegistry::registered)
        .Field("removed", &NPCRegistry::removed)
        .ReadOnly("count", &NPCRegistry::count);
    r.Static(NPCRegistry::instance);
}
