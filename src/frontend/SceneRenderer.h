#pragma once
// Draws the 3D scene through the active camera: every enabled MeshRenderer and SpriteRenderer
// on an active object, batched by mesh into one instanced draw each, lit by one directional
// light and an ambient term. World-space TextMeshes come back as labels for the UI pass.
//
// The active camera: the output of a CameraBrain that has a live virtual camera; else the last
// enabled Camera on an active object tagged "MainCamera" (a rig that came to life after the
// scene's own camera); else any enabled camera; else a view from above the origin. A camera that
// a CameraView shows is drawn only into that widget's rectangle (DrawView), while the UI is drawn,
// never as the main view. Sprites show in their own colour, unlit.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/UiLayout.h"
#include "frontend/Meshes.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

class Camera;
class World;

struct WorldLabel {
    Vector2 position;  // window coordinates of the text's centre
    std::string text;
    Color color;
    float distance;  // from the camera, for sizing
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears and draws into the current framebuffer of `drawable` pixels; labels are placed in
    // a window of `windowSize`.
    void Draw(World& world, glm::ivec2 drawable, Vector2 windowSize);

    // Of the last Draw: draw calls issued, objects drawn (in view), world labels.
    int draws() const { return draws_; }
    int instances() const { return instances_; }
    const std::vector<WorldLabel>& labels() const { return labels_; }

    // Into `rect` (window coordinates) of the framebuffer Draw drew: what `camera` sees, over
    // what is there already, with its own depth.
    void DrawView(World& world, const Camera& camera, const UiRect& rect, glm::ivec2 drawable,
                  Vector2 windowSize);
    // The world's texts that `camera` sees, placed in `rect` as DrawView would show them.
    static std::vector<WorldLabel> ViewLabels(World& world, const Camera& camera,
                                              const UiRect& rect);

    static Camera* ActiveCamera();
    // Where a board `size` metres across, centred at `centre` and facing the camera, lies in
    // the window of the last Draw; nothing when it is behind the camera.
    std::optional<UiRect> Project(Vector3 centre, Vector2 size) const;

private:
    struct Instance {
        glm::mat4 model;
        Color color;
        float lit;  // 1: shaded by the light, 0: a sprite in its own colour
    };
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    void Collect(World& world, const glm::mat4& viewProjection);
    void Render(Vector3 eye, const glm::mat4& viewProjection);

    unsigned program_ = 0, instanceBuffer_ = 0;
    int viewProjectionAt_ = -1, lightAt_ = -1, ambientAt_ = -1, sunAt_ = -1;
    Color sun_ = RenderSettings::kDaySun;  // the sunlight of the world being drawn
    std::array<GpuMesh, size_t(MeshKind::Count)> meshes_;
    std::array<std::vector<Instance>, size_t(MeshKind::Count)> batches_;
    std::vector<WorldLabel> labels_;
    glm::mat4 viewProjection_{1};
    Vector3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    Vector2 windowSize_{0, 0};
    int draws_ = 0, instances_ = 0;
};
