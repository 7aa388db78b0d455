#include "world/GradleBabyThink.h"

#include "platform/Registry.h"

void GradleBabyThink::Register(Registry& r) {
    r.Class<GradleBabyThink>("GradleBabyThink")
        .Base<Behaviour>()
        .Field("Plane", &GradleBabyThink::Plane)
        .Field("Elephent", &GradleBabyThink::Elephent)
        .Field("Car", &GradleBabyThink::Car)
        .Field("Cartoon", &GradleBabyThink::Cartoon)
        .Field("Tub", &GradleBabyThink::Tub)
        .Field("Bed", &GradleBabyThink::Bed)
        .Field("BabyChair", &GradleBabyThink::BabyChair)
        .Field("Ball", &GradleBabyThink::Ball)
        .Field("Feeder", &GradleBabyThink::Feeder);
    r.Static(Instance);
}
