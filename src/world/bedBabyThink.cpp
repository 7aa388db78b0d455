/*
 * Registers the bed's type under its base BabyThinkProps, together with its static Instance slot.
 */
#include "world/bedBabyThink.h"

#include "platform/Registry.h"

void bedBabyThink::Register(Registry& r) {
    r.Class<bedBabyThink>("bedBabyThink").Base<BabyThinkProps>();
    r.Static(Instance);
}
