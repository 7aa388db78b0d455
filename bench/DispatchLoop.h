#pragma once
// The hand-written dispatch loops the world's frame loop is measured against. They live in a
// file of their own that sees only Behaviour, as World.cpp does, so the compiler cannot turn
// the virtual calls into direct ones for the benchmark's own behaviour class.

#include <vector>

class Behaviour;

void CallUpdates(const std::vector<Behaviour*>& behaviours);
void CallUpdatesAndLateUpdates(const std::vector<Behaviour*>& behaviours);
