/*
 * Registers a type that takes its fields from BabyThinkProps, plus Instance.
 */
#include "world/GradleBabyThink.h"

#include "platform/Registry.h"

void GradleBabyThink::Register(Registry& r) {
    r.Class<GradleBabyThink>("GradleBabyThink").Base<BabyThinkProps>();
    r.Static(Instance);
}
