// The headless command line reaching for the window.
#include "frontend/PlaySession.h"
