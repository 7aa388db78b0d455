/*
 * Publishes the two bench behaviours to the registry under their type names and supplies the
 * endless routine whose resumes are timed.
 */
#include "BenchBehaviour.h"

#include "app/Registrations.h"
#include "platform/Registry.h"

Routine BenchBehaviour::Spin() {
    for (;;) {
        co_await WaitForSeconds(waitSeconds);
        // Counted after the wait, so a routine still in its first wait has added nothing.
        ++count;
    }
}

void RegisterBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAllTypes();
    Registry& r = Registry::Get();
    BenchBehaviour::Register(r);
    BenchFollower::Register(r);
}

void BenchBehaviour::Register(Registry& r) {
    // waitSeconds is not registered here; the routine benchmark assigns it directly before
    // starting Spin.
    r.Class<BenchBehaviour>("BenchBehaviour")
        .Base<Behaviour>()
        .Field("count", &BenchBehaviour::count)
        .Field("speed", &BenchBehaviour::speed)
        .Field("label", &BenchBehaviour::label)
        .Field("target", &BenchBehaviour::target)
        .Method("Tick", &BenchBehaviour::Tick)
        .Method("Spin", &BenchBehaviour::Spin);
}

void BenchFollower::Register(Registry& r) {
    r.Class<BenchFollower>("BenchFollower")
        .Base<Behaviour>()
        .Field("leader", &BenchFollower::leader)
        .Field("offset", &BenchFollower::offset);
}
