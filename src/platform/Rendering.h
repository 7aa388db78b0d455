#pragma once
// What the window draws: sprites, meshes, text in the world, and the cameras that look at them.
// A renderer's enabled flag says whether it is drawn.

#include <string>

#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Registry;

class SpriteRenderer : public Component {
public:
    Asset<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;

    static void Register(Registry& r);
};

class MeshRenderer : public Component {
public:
    Asset<Mesh> mesh;
    Color color = Color::White();

    static void Register(Registry& r);
};

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::White();

    static void Register(Registry& r);
};

class Camera : public Component {
public:
    float fieldOfView = 60;

    // The first enabled camera on an active object tagged "MainCamera", in document order;
    // nullptr when there is none.
    static Camera* main();

    static void Register(Registry& r);
};

// The light the world is drawn in: the sky behind everything and the sunlight's colour on lit
// surfaces. Each scene starts in daylight.
struct RenderSettings {
    static constexpr Color kDaySky{0.55f, 0.72f, 0.9f, 1};
    static constexpr Color kDaySun{1, 1, 1, 1};

    static Color skyColor();
    static void SetSkyColor(Color sky);
    static Color sunColor();
    static void SetSunColor(Color sun);
};

// A window onto the world on a screen canvas: the widget's rectangle shows what `camera` sees,
// drawn in the widget's place among the others, so whatever comes later on the canvas (a notice,
// a pop-up) lies over it. A camera shown in a view is never the screen's main view.
class CameraView : public Component {
public:
    Ref<Camera> camera;

    static void Register(Registry& r);
};
