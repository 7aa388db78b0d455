#pragma once
// Assets named by scene content: found by name under content/ or declared inline.

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Value.h"

enum class AssetKind { AudioClip, Sprite, Mesh, Timeline, Template };

struct AudioClip {
    std::string name;
    float length = 0;
};

struct Sprite {
    std::string name;
    Vector2 size{0, 0};
};

struct Mesh {
    // cube, sphere, capsule, cylinder, plane, cone, torus or a file under meshes/
    std::string name;
};

// A cutscene: its duration and whatever tracks the content gives, kept as read.
struct TimelineAsset {
    std::string name;
    double duration = 0;
    Value tracks;
};

// An object template under content/templates/, instantiated with Object::Instantiate.
struct Template {
    std::string name;
};

template <class A>
using Asset = std::shared_ptr<const A>;
