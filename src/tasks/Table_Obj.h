#pragma once
// A desk: scene events can reveal its keyboard and book a second after they fire, and mark the
// game as no longer started. Its trigger volume does nothing by itself.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Registry;

class Table_Obj : public Behaviour {
public:
    Ref<GameObject> Pickbtn;
    Ref<GameObject> keyboard;
    Ref<GameObject> book;

    Routine keyboard_On();
    Routine book_On();
    // Clears GlobalScripts.GameStarted, then waits 2 s.
    Routine Level_Completed();

    static void Register(Registry& r);

private:
    // GlobalScripts.GameStarted, for scripts and tests to read and set.
    bool gameStarted() const;
    void SetGameStarted(bool value);
};
