// A kit file that names a game class directly: the layer check refuses it.
#include "hud/HealthText.h"
#include "platform/Behaviour.h"
