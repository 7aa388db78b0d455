#include "world/TubBabyThink.h"

#include "platform/Registry.h"

void TubBabyThink::Register(Registry& r) {
    r.Class<TubBabyThink>("TubBabyThink")
        .Base<Behaviour>()
        .Field("Plane", &TubBabyThink::Plane)
        .Field("Elephent", &TubBabyThink::Elephent)
        .Field("Car", &TubBabyThink::Car)
        .Field("Cartoon", &TubBabyThink::Cartoon)
        .Field("Tub", &TubBabyThink::Tub)
        .Field("Bed", &TubBabyThink::Bed)
        .Field("BabyChair", &TubBabyThink::BabyChair)
        .Field("Ball", &TubBabyThink::Ball)
        .Field("Feeder", &TubBabyThink::Feeder);
    r.Static(Instance);
}
