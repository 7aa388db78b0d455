#pragma once
// Live objects with a BenchBehaviour each, built in code, for the benchmarks.

#include <vector>

class BenchBehaviour;
class World;

// `count` new objects, each with a BenchBehaviour, in document order. They sit under group
// roots of 100 rather than at the root themselves: tearing a world down detaches each root from
// the root list one at a time (World::Detach), which is quadratic in the number of roots and
// takes seconds for 100,000 of them.
std::vector<BenchBehaviour*> AddBenchBehaviours(World& world, int count);
