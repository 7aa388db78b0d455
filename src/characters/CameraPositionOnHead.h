#pragma once
// Marks where a character's head is, so the conversation camera can frame whoever speaks.

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class CameraPositionOnHead : public Behaviour {
public:
    Ref<Transform> headTransform;

    static void Register(Registry& r);
};
