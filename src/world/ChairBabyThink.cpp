/*
 * Registers a type that takes its fields from BabyThinkProps, plus Instance.
 */
#include "world/ChairBabyThink.h"

#include "platform/Registry.h"

void ChairBabyThink::Register(Registry& r) {
    r.Class<ChairBabyThink>("ChairBabyThink").Base<BabyThinkProps>();
    r.Static(Instance);
}
