/*
 * Registers the tub's type under its base BabyThinkProps, together with its static Instance slot.
 */
#include "world/TubBabyThink.h"

#include "platform/Registry.h"

void TubBabyThink::Register(Registry& r) {
    r.Class<TubBabyThink>("TubBabyThink").Base<BabyThinkProps>();
    r.Static(Instance);
}
