#pragma once
// A behaviour that does as little as a behaviour can, so the benchmarks time the runtime around
// it: a counter bumped by Update and by its one method callable by name, and a routine that
// only waits.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class Registry;

class BenchBehaviour : public Behaviour {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    Ref<GameObject> target;
    double waitSeconds = 0;  // how long Spin waits each turn

    void Update() override { ++count; }
    void Tick() { ++count; }
    // Waits `waitSeconds` of scaled time, forever, counting its turns.
    Routine Spin();

    static void Register(Registry& r);
};

// A second component for the scene loader: a reference to another object's BenchBehaviour.
class BenchFollower : public Behaviour {
public:
    Ref<BenchBehaviour> leader;
    Vector3 offset{0, 0, 0};

    static void Register(Registry& r);
};

// Every runtime and game type, then the two above; once per process.
void RegisterBenchTypes();
