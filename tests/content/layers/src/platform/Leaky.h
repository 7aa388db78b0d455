// A platform header that includes game code, for the layer check to refuse.
#pragma once
#include "hud/Timer.h"
