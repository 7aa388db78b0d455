/*
 * Registers nothing: the registry it is given stays as it was.
 */
#include "world/WorldTypes.h"

#include "platform/Registry.h"

void RegisterWorldTypes(Registry& r) { (void)r; }
