#include "world/ChairBabyThink.h"

#include "platform/Registry.h"

void ChairBabyThink::Register(Registry& r) {
    r.Class<ChairBabyThink>("ChairBabyThink")
        .Base<Behaviour>()
        .Field("Plane", &ChairBabyThink::Plane)
        .Field("Elephent", &ChairBabyThink::Elephent)
        .Field("Car", &ChairBabyThink::Car)
        .Field("Cartoon", &ChairBabyThink::Cartoon)
        .Field("Tub", &ChairBabyThink::Tub)
        .Field("Bed", &ChairBabyThink::Bed)
        .Field("BabyChair", &ChairBabyThink::BabyChair)
        .Field("Ball", &ChairBabyThink::Ball)
        .Field("Feeder", &ChairBabyThink::Feeder);
    r.Static(Instance);
}
