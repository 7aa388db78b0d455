#pragma once
// Registers every component, record and enumeration of the runtime and the game, once per
// process. Safe to call more than once.

void RegisterAllTypes();
