/*
 * Walks a list of behaviours in order, calling their hooks virtually.
 */
#include "DispatchLoop.h"

#include "platform/Behaviour.h"

void CallUpdates(const std::vector<Behaviour*>& behaviours) {
    for (Behaviour* b : behaviours) b->Update();
}

void CallUpdatesAndLateUpdates(const std::vector<Behaviour*>& behaviours) {
    // Every Update finishes before the first LateUpdate, hence two walks.
    for (Behaviour* b : behaviours) b->Update();
    for (Behaviour* b : behaviours) b->LateUpdate();
}
