/*
 * Registers a Behaviour with no fields, methods or overrides.
 */
#include "world/ConversionOnTrigger.h"

#include "platform/Registry.h"

void ConversionOnTrigger::Register(Registry& r) {
    r.Class<ConversionOnTrigger>("ConversionOnTrigger").Base<Behaviour>();
}
