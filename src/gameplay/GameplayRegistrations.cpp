/*
 * Passes one registry to the Register function of each gameplay class in turn; a class added to
 * this group needs its include and its call here.
 */
#include "gameplay/GameplayRegistrations.h"

#include "gameplay/GameConfiguration.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/LevelController.h"
#include "gameplay/MyTimeLineController.h"
#include "gameplay/ObjectiveGuide.h"
#include "gameplay/ObjectiveHandler_Brio.h"
#include "gameplay/ObjecttiveController.h"
#include "gameplay/TimelineEvents.h"
#include "platform/Registry.h"

// Each class describes its own members, so a changed field or method is registered there.
void RegisterGameplayTypes(Registry& r) {
    GameConfiguration::Register(r);
    GlobalScripts::Register(r);
    GameManager::Register(r);
    LevelController::Register(r);
    ObjecttiveController::Register(r);
    MyTimeLineController::Register(r);
    TimelineEvents::Register(r);
    ObjectiveHandler_Brio::Register(r);
    ObjectiveGuide::Register(r);
}
