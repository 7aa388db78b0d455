/*
 * Creates grouped objects through the world and collects pointers to their behaviours.
 */
#include "BenchScene.h"

#include "BenchBehaviour.h"
#include "engine/World.h"

std::vector<BenchBehaviour*> AddBenchBehaviours(World& world, int count) {
    constexpr int kGroupSize = 100;
    std::vector<BenchBehaviour*> out;
    out.reserve(size_t(count));
    GameObject* group = nullptr;
    for (int i = 0; i < count; ++i) {
        // True at i = 0 too, so 250 objects get three groups, the last holding 50.
        if (i % kGroupSize == 0) group = GameObject::Create("Group");
        GameObject* o = world.CreateObject("Bench", group);
        world.FinishCreation(*o);
        out.push_back(o->AddComponent<BenchBehaviour>());
    }
    return out;
}
