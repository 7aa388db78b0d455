/*
 * Hands the process-wide Registry to each module's register function in turn, with a static flag
 * that makes later calls return at once.
 */
#include "app/Registrations.h"

#include "characters/CharactersRegistrations.h"
#include "dialogue/DialogueRegistrations.h"
#include "engine/RuntimeRegistrations.h"
#include "gameplay/GameplayRegistrations.h"
#include "hud/HudRegistrations.h"
#include "kit/KitRegistrations.h"
#include "menus/MenusRegistrations.h"
#include "platform/Registry.h"
#include "services/ServicesRegistrations.h"
#include "tasks/TasksRegistrations.h"
#include "world/WorldRegistrations.h"

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made from inside a register function returns rather than
    // recursing.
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
