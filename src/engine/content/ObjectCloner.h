#pragma once
// Copies of live object trees, for Object::Instantiate of an object.

class AssetStore;
class GameObject;
class World;

// A copy of `original`'s tree under `parent`, brought to life: the same hierarchy, names, tags,
// activation, local transforms and component types, each registered field copied as its value
// (written out, then read back in). References into the original tree point at the matching
// copies; references elsewhere stay as they are. A field that cannot be copied is logged as an
// error and the copy goes on without it.
GameObject* CloneTree(World& world, const GameObject& original, GameObject* parent,
                      AssetStore& assets);
