/*
 * Passes the one process-wide Registry to the registrar of each module in turn on the first call,
 * and returns early on later calls.
 */
#include "app/Types.h"

#include "characters/CharactersTypes.h"
#include "dialogue/DialogueTypes.h"
#include "engine/RuntimeTypes.h"
#include "gameplay/GameplayTypes.h"
#include "hud/HudTypes.h"
#include "kit/KitTypes.h"
#include "menus/MenusTypes.h"
#include "platform/Registry.h"
#include "services/ServicesTypes.h"
#include "tasks/TasksTypes.h"
#include "world/WorldTypes.h"

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrars run, so a call made from inside one of them returns at once.
    done = true;
    Registry& r = Registry::Get();
    RegisterRuntimeTypes(r);
    RegisterKitTypes(r);
    RegisterCharactersTypes(r);
    RegisterGameplayTypes(r);
    RegisterHudTypes(r);
    RegisterTasksTypes(r);
    RegisterDialogueTypes(r);
    RegisterWorldTypes(r);
    RegisterServicesTypes(r);
    RegisterMenusTypes(r);
}
