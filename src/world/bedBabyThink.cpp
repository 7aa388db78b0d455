#include "world/bedBabyThink.h"

#include "platform/Registry.h"

void bedBabyThink::Register(Registry& r) {
    r.Class<bedBabyThink>("bedBabyThink")
        .Base<Behaviour>()
        .Field("Plane", &bedBabyThink::Plane)
        .Field("Elephent", &bedBabyThink::Elephent)
        .Field("Car", &bedBabyThink::Car)
        .Field("Cartoon", &bedBabyThink::Cartoon)
        .Field("Tub", &bedBabyThink::Tub)
        .Field("Bed", &bedBabyThink::Bed)
        .Field("BabyChair", &bedBabyThink::BabyChair)
        .Field("Ball", &bedBabyThink::Ball)
        .Field("Feeder", &bedBabyThink::Feeder);
    r.Static(Instance);
}
