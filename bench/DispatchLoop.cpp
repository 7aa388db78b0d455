#include "DispatchLoop.h"

#include "platform/Behaviour.h"

void CallUpdates(const std::vector<Behaviour*>& behaviours) {
    for (Behaviour* b : behaviours) b->Update();
}

void CallUpdatesAndLateUpdates(const std::vector<Behaviour*>& behaviours) {
    for (Behaviour* b : behaviours) b->Update();
    for (Behaviour* b : behaviours) b->LateUpdate();
}

void CallUpdatesChecked(const std::vector<Behaviour*>& behaviours) {
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (b->enabled() && b->enabled()) b->Update();
    }
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (b->enabled() && b->enabled()) b->LateUpdate();
    }
}
