#pragma once
// Walking a loaded scene's objects, for the content checks.

#include <functional>

class Canvas;
class GameObject;

// `o` and every object below it, parents before children.
void WalkObjects(const GameObject& o, const std::function<void(const GameObject&)>& visit);

// Whether `o` is `ancestor` or lies below it.
bool IsInside(const GameObject& o, const GameObject& ancestor);

// The outermost canvas above `o` (or `o` itself); null when none is, or when one on the way is
// drawn in the scene rather than on the screen.
const Canvas* ScreenCanvasOf(const GameObject& o);
