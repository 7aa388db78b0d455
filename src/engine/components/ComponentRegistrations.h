#pragma once
class Registry;
// Widgets, renderers, animation, audio and cameras.
void RegisterComponentTypes(Registry& r);
