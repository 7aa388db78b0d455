/*
 * Moves a walker one step towards a target, facing it and playing its walk animation, then
 * switches two lists of objects. The lists are applied on every call, even without a target.
 */
#include "characters/WalkStep.h"

#include <glm/geometric.hpp>

#include "platform/Animation.h"

void WalkStep(GameObject& walker, const GameObject* target, float speed,
              const std::vector<Ref<GameObject>>& activate,
              const std::vector<Ref<GameObject>>& deactivate) {
    Transform& self = walker.transform();
    if (target != nullptr) {
        const Vector3 goal = target->transform().position();
        const Vector3 from = self.position();
        // Already at the goal there is no direction to face.
        if (goal != from) self.LookAt(goal);
        if (Animator* animator = walker.GetComponent<Animator>()) animator->SetBool("Walk", true);
        const Vector3 towards = goal - from;
        const float distance = glm::length(towards);
        // `speed` is distance per call, not per second. From 10 away at speed 4 the gap goes 6, 2,
        // then 0, landing on the goal without overshooting.
        self.SetPosition(distance <= speed || distance == 0 ? goal
                                                            : from + towards / distance * speed);
    }
    for (const Ref<GameObject>& object : activate)
        if (object) object->SetActive(true);
    // Runs second, so an object in both lists ends up inactive.
    for (const Ref<GameObject>& object : deactivate)
        if (object) object->SetActive(false);
}
