/*
 * Turns its object towards a tagged target each frame, searching again only while it has none.
 */
#include "world/Direction_Arroq.h"

#include "platform/Registry.h"

// Replaces any _target set beforehand, even with nothing if no tagged object exists.
void Direction_Arroq::Start() {
    FindTarget();
}

void Direction_Arroq::Update() {
    if (!_target) FindTarget();
    if (_target) transform().LookAt(*_target);
}

void Direction_Arroq::FindTarget() {
    GameObject* found = GameObject::FindWithTag("target");
    _target = found ? &found->transform() : nullptr;
}

void Direction_Arroq::Register(Registry& r) {
    r.Class<Direction_Arroq>("Direction_Arroq")
        .Base<Behaviour>()
        .Field("_target", &Direction_Arroq::_target);
}
