#pragma once
// One frame of a character walking to its target, shared by the companion and the walker.

#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"

// Turns `walker` to look at `target`, sets "Walk" on its Animator, steps it towards the target
// by at most `speed` (never past it), then activates `activate` and deactivates `deactivate`.
// Without a target only the object sets are switched.
void WalkStep(GameObject& walker, const GameObject* target, float speed,
              const std::vector<Ref<GameObject>>& activate,
              const std::vector<Ref<GameObject>>& deactivate);
