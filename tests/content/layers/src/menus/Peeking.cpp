// A game file that reads content itself, past its registrations: the layer check refuses it.
#include "platform/Registry.h"
#include "platform/detail/ContentReading.h"
