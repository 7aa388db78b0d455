/*
 * Hands one shared Registry to each menu class in turn, and each class then describes itself to it
 * through its own static Register.
 */
#include "menus/MenusRegistrations.h"

#include "menus/BalanceText.h"
#include "menus/CharacterShowroom.h"
#include "menus/Character_Selection.h"
#include "menus/ChoiceMark.h"
#include "menus/FPSLevelSelectionHandler.h"
#include "menus/GiftSpinner.h"
#include "menus/ItemSelectionManager.h"
#include "menus/LevelManager.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/LiveMenuhandler.h"
#include "menus/Live_MenuAnimation.h"
#include "menus/MainMenuController.h"
#include "menus/ModeSelection.h"
#include "menus/OptionsMenu.h"
#include "menus/Player_Selection.h"
#include "menus/SpinnerItem.h"
#include "menus/SpinnerPointer.h"
#include "menus/SplashScreen.h"
#include "menus/TPSLevelSelectionHandler.h"
#include "menus/ZombieLevelSelectionHandler.h"
#include "platform/Registry.h"

// A menu class left out of this list has no registered type: AddComponent on it ends in an error,
// and FindObjectsOfType falls back to walking the scene roots.
void RegisterMenusTypes(Registry& r) {
    MainMenuController::Register(r);
    ModeSelection::Register(r);
    // Parents come before the classes that extend them: this one before the TPS list, the FPS list
    // before the zombie list, CharacterShowroom before Player_Selection.
    LevelSelectionHandler::Register(r);
    TPSLevelSelectionHandler::Register(r);
    FPSLevelSelectionHandler::Register(r);
    ZombieLevelSelectionHandler::Register(r);
    SplashScreen::Register(r);
    SpinnerItem::Register(r);
    GiftSpinner::Register(r);
    SpinnerPointer::Register(r);
    ItemSelectionManager::Register(r);
    CharacterShowroom::Register(r);
    Character_Selection::Register(r);
    Player_Selection::Register(r);
    Live_MenuAnimation::Register(r);
    LiveMenuhandler::Register(r);
    LevelManager::Register(r);
    BalanceText::Register(r);
    ChoiceMark::Register(r);
    OptionsMenu::Register(r);
}
