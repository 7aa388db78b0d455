/*
 * Registers the banner as a plain behaviour with no members exposed.
 */
#include "services/ScreenBanner.h"

#include "platform/Registry.h"

void ScreenBanner::Register(Registry& r) {
    r.Class<ScreenBanner>("ScreenBanner").Base<Behaviour>();
}
