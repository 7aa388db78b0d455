/*
 * Registers a plain set of object references under their member names. ChairBabyThink and
 * GradleBabyThink name this class as their base and add no fields, so a new prop is listed here
 * once.
 */
#include "world/BabyThinkProps.h"

#include "platform/Registry.h"

void BabyThinkProps::Register(Registry& r) {
    r.Class<BabyThinkProps>("BabyThinkProps")
        .Base<Behaviour>()
        .Field("Plane", &BabyThinkProps::Plane)
        .Field("Elephent", &BabyThinkProps::Elephent)
        .Field("Car", &BabyThinkProps::Car)
        .Field("Cartoon", &BabyThinkProps::Cartoon)
        .Field("Tub", &BabyThinkProps::Tub)
        .Field("Bed", &BabyThinkProps::Bed)
        .Field("BabyChair", &BabyThinkProps::BabyChair)
        .Field("Ball", &BabyThinkProps::Ball)
        .Field("Feeder", &BabyThinkProps::Feeder);
}
