#pragma once
// Marks the choice in force on a chooser screen: every frame `mark` is active exactly while the
// integer stored under `key` equals `value` (the mode tiles each carry one for "SelectedMode").
// The store is read each frame, so the mark follows a choice made anywhere.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class ChoiceMark : public Behaviour {
public:
    std::string key;
    int value = 0;
    Ref<GameObject> mark;

    void Update() override;

    static void Register(Registry& r);
};
