#pragma once
// Live objects with a BenchBehaviour each, built in code, for the benchmarks.

#include <vector>

class BenchBehaviour;
class World;

// `count` new objects, each with a BenchBehaviour, in document order, under group roots of 100
// as a scene's objects sit under a few parents rather than all at the root.
std::vector<BenchBehaviour*> AddBenchBehaviours(World& world, int count);
