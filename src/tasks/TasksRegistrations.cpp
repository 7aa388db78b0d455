/*
 * Makes the folder's types known by passing the same Registry to the static Register of each class
 * in turn.
 */
#include "tasks/TasksRegistrations.h"

#include "platform/Registry.h"
#include "tasks/CodeEntering.h"
#include "tasks/Cooking_controller.h"
#include "tasks/Door.h"
#include "tasks/DoorTrigger.h"
#include "tasks/FoodItem.h"
#include "tasks/Hand_objects.h"
#include "tasks/ItemTrigger.h"
#include "tasks/Items_Handler.h"
#include "tasks/ObjectOnInPlayerHand.h"
#include "tasks/Objects_Handler.h"
#include "tasks/ShowerTap.h"
#include "tasks/StoneController.h"
#include "tasks/Table_Obj.h"
#include "tasks/WaterSplashing.h"

void RegisterTasksTypes(Registry& r) {
    // Each class describes its own fields and methods, so this list changes only when a type is
    // added or removed; a new one needs its include above and a call here.
    StoneController::Register(r);
    CodeEntering::Register(r);
    Door::Register(r);
    DoorTrigger::Register(r);
    WaterSplashing::Register(r);
    ShowerTap::Register(r);
    Cooking_controller::Register(r);
    Table_Obj::Register(r);
    ItemTrigger::Register(r);
    Items_Handler::Register(r);
    FoodItem::Register(r);
    Hand_objects::Register(r);
    Objects_Handler::Register(r);
    ObjectOnInPlayerHand::Register(r);
}
