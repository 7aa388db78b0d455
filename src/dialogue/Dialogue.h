#pragma once
// A line said by a scene object: shown on the dialogue panel each time the object is enabled,
// closed when it is disabled. Objectives show a line simply by enabling its object.

#include <string>

#include "platform/Behaviour.h"

class Registry;

class Dialogue : public Behaviour {
public:
    std::string _Dialogue;

    // Without a DialogueManager in the scene the line is not shown (a warning says so).
    void OnEnable() override;
    void OnDisable() override;

    static void Register(Registry& r);
};
