/*
 * Calls the Register function of the HUD behaviours included below, all on the one Registry the
 * caller passes in, so that a single call to RegisterHudTypes enters the whole group. A behaviour
 * added to this group needs both its include and its own line in that function.
 */
#include "hud/HudRegistrations.h"

#include "hud/CheckPoint.h"
#include "hud/DestroyObject.h"
#include "hud/DisableObject.h"
#include "hud/EnemyHealthBar.h"
#include "hud/ExtraScript.h"
#include "hud/FillImage.h"
#include "hud/GamePlay_UI_Handler.h"
#include "hud/HealthText.h"
#include "hud/Settings.h"
#include "hud/ShootingManager.h"
#include "hud/SliderValue_Fil.h"
#include "hud/SoundManager.h"
#include "hud/TaskProgress.h"
#include "hud/Timer.h"
#include "hud/UiController.h"
#include "platform/Registry.h"

void RegisterHudTypes(Registry& r) {
    Timer::Register(r);
    CheckPoint::Register(r);
    DestroyObject::Register(r);
    DisableObject::Register(r);
    FillImage::Register(r);
    SliderValue_Fil::Register(r);
    GamePlay_UI_Handler::Register(r);
    SoundManager::Register(r);
    Settings::Register(r);
    UiController::Register(r);
    ShootingManager::Register(r);
    HealthText::Register(r);
    EnemyHealthBar::Register(r);
    TaskProgress::Register(r);
    ExtraScript::Register(r);
}
