/*
 * Offers timed actions on a desk as routines and passes one shared game flag through as a
 * property. The two reveal routines wait first and look up their object afterwards, so a reference
 * that is empty by then is skipped.
 */
#include "tasks/Table_Obj.h"

#include "gameplay/GlobalScripts.h"
#include "platform/Registry.h"

Routine Table_Obj::keyboard_On() {
    co_await WaitForSeconds(1);
    if (GameObject* o = keyboard.Get()) o->SetActive(true);
}

Routine Table_Obj::book_On() {
    co_await WaitForSeconds(1);
    if (GameObject* o = book.Get()) o->SetActive(true);
}

Routine Table_Obj::Level_Completed() {
    // Cleared before the wait, so the flag does not stay set for those two seconds.
    GlobalScripts::GameStarted = false;
    co_await WaitForSeconds(2);
}

bool Table_Obj::gameStarted() const {
    return GlobalScripts::GameStarted;
}

// Writes the shared flag, so a change through one desk is seen by every reader of
// GlobalScripts::GameStarted.
void Table_Obj::SetGameStarted(bool value) {
    GlobalScripts::GameStarted = value;
}

void Table_Obj::Register(Registry& r) {
    r.Class<Table_Obj>("Table_Obj")
        .Base<Behaviour>()
        .Field("Pickbtn", &Table_Obj::Pickbtn)
        .Field("keyboard", &Table_Obj::keyboard)
        .Field("book", &Table_Obj::book)
        .Property("GameStarted", &Table_Obj::gameStarted, &Table_Obj::SetGameStarted)
        .Method("keyboard_On", &Table_Obj::keyboard_On)
        .Method("book_On", &Table_Obj::book_On)
        .Method("Level_Completed", &Table_Obj::Level_Completed);
}
