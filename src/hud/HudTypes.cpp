/*
 * Leaves the registry it is given untouched and registers no types.
 */
#include "hud/HudTypes.h"

#include "platform/Registry.h"

void RegisterHudTypes(Registry& r) { (void)r; }
