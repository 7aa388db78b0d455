#pragma once
// A general-purpose trigger relay: fires the scene's event lists when a collider of the chosen
// tag enters, stays in or leaves its volume.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Registry.h"

class Collider;

class ItemTrigger : public Behaviour {
public:
    std::string TargetTag = "Player";
    EventList OnTriggerEnterEvent;
    EventList OnTriggerStayEvent;
    EventList OnTriggerExitEvent;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void SetTargetTag(const std::string& targettag);
    // Destroys `obj` 0.5 s later.
    void DestroyObject(GameObject* obj);

    static void Register(Registry& r);
};
