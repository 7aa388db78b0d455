#pragma once
// Registers the runtime's own component types (transforms, widgets, physics, audio, ...).

class Registry;

void RegisterRuntimeTypes(Registry& r);
