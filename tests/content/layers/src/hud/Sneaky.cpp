// A game file that reaches into the engine, for the layer check to refuse.
#include "../engine/World.h"
#include "platform/Behaviour.h"
