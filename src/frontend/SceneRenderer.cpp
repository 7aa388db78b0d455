/*
 * Turns the world's components into instanced OpenGL draws. A camera becomes an Eye and then a
 * view-projection matrix; Collect culls against that matrix and sorts what remains into one batch
 * per mesh kind, and Render uploads and draws the batches. Draw does this for the whole window and
 * DrawView for a rectangle over it, so both share the batches and the sunlight colour. Draw alone
 * also stores the camera and window that Project later uses. A GL context must be current from
 * construction to destruction.
 */
#include "frontend/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "engine/World.h"
#include "kit/Kit.h"
#include "platform/Rendering.h"

namespace {

// The attribute locations must match those set up in the constructor. A mat4 takes four locations,
// one per column, so `model` fills 2 to 5 and `color` comes at 6.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
layout(location = 7) in float lit;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec4 tint;
out float shade;
void main() {
    worldNormal = mat3(model) * normal;
    tint = color;
    shade = lit;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

// `lightDirection` points the way the light travels, hence the minus sign. With ambient 0.45, a
// lit face turned from the light gets 0.45, one at a diffuse of 0.5 gets 0.45 + 0.55 * 0.5 =
// 0.725, and one facing it gets 1. Where `shade` is 0 both mixes give 1, so the tint comes out
// unchanged.
const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec4 tint;
in float shade;
uniform vec3 lightDirection;
uniform float ambient;
uniform vec3 sun;
out vec4 fragment;
void main() {
    vec3 n = normalize(worldNormal);
    float diffuse = max(dot(n, -lightDirection), 0.0);
    float light = mix(1.0, ambient + (1.0 - ambient) * diffuse, shade);
    fragment = vec4(tint.rgb * light * mix(vec3(1.0), sun, shade), tint.a);
}
)";

// Returns a shader the caller must delete. A failure throws with the driver's log, cut to fit the
// buffer.
unsigned Compile(GLenum stage, const char* source) {
    unsigned shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("the scene shader does not compile: ") + log);
    }
    return shader;
}

// Scales first, then rotates, then moves. The fourth column is thus the object's position, which
// both the culling and the distance sort read from it.
glm::mat4 WorldMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(m, t.lossyScale());
}

// Our world turns left-handed (+z ahead); the camera space of the projection looks down -z.
glm::mat4 ViewOf(const Transform& t) {
    // Scale is left out on purpose: a scaled parent of the camera would otherwise stretch the
    // whole picture.
    glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the inverse, so it acts in camera space: a point 5 units ahead, at z =
    // 5, ends at z = -5.
    return glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(world);
}

// A sprite 200 pixels wide is therefore 2 units wide before its transform's scale.
constexpr float kSpritePixelsPerUnit = 100;

// The six planes of a view-projection's frustum, each (normal, distance) pointing inward.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // Transposing makes the matrix rows available as t[0] to t[3]. A point is inside when -w <= x
    // <= w in clip space, so row 3 plus row 0 and row 3 minus row 0 are both non-negative there; y
    // and z work alike.
    glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                       t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With unit normals, a plane's result for a point is a distance in world units, which
    // MayBeSeen can compare with a radius.
    for (glm::vec4& p : planes) p /= glm::length(Vector3(p));
    return planes;
}

// Whether a mesh drawn with `model` may be seen: its bounding sphere against the frustum. Every
// primitive fits in a sphere of radius 1 in its own space, the ten-unit plane in one of 7.1.
bool MayBeSeen(const std::array<glm::vec4, 6>& planes, const glm::mat4& model, MeshKind kind) {
    // The columns' lengths are the scales along the three axes; the largest keeps the sphere big
    // enough for an uneven scale. A plane scaled by 1, 1 and 2 gets a radius of 2 * 7.1 = 14.2.
    float extent = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                             glm::length(Vector3(model[2]))});
    float radius = extent * (kind == MeshKind::Plane ? 7.1f : 1.0f);
    Vector3 centre(model[3]);
    // Being wholly behind one plane is enough to drop the mesh. A sphere near a corner of the
    // frustum can pass all six and still be out of sight, which costs a draw but loses nothing
    // visible.
    for (const glm::vec4& p : planes)
        if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
    return true;
}

// Calls f on every enabled component of type T on an active object, from the world's list of
// that type, so a pass costs what it visits rather than a walk of the scene.
template <class T, class F>
void ForEachEnabled(World& world, F&& f) {
    // A null type means there is no list to visit, and f is not called.
    if (const TypeInfo* type = RegisteredTypeOf<T>())
        for (Component* c : world.ComponentsOfType(*type))
            if (c->enabled()) f(static_cast<T*>(c));
}

}  // namespace

SceneRenderer::SceneRenderer() {
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The linked program keeps the shaders alive; this only marks them to go when the program
    // does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("the scene shader does not link");
    viewProjectionAt_ = glGetUniformLocation(program_, "viewProjection");
    lightAt_ = glGetUniformLocation(program_, "lightDirection");
    ambientAt_ = glGetUniformLocation(program_, "ambient");
    sunAt_ = glGetUniformLocation(program_, "sun");

    glGenBuffers(1, &instanceBuffer_);
    for (size_t k = 0; k < meshes_.size(); ++k) {
        // The loop index is the mesh kind, so meshes_ and batches_ can both be indexed by
        // MeshKind.
        MeshData data = BuildMesh(MeshKind(k));
        GpuMesh& g = meshes_[k];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        std::vector<float> interleaved;
        // Each vertex becomes six floats, position then normal, which is the stride given below.
        // BuildMesh must supply a normal for each position.
        for (size_t i = 0; i < data.positions.size(); ++i)
            interleaved.insert(interleaved.end(),
                               {data.positions[i].x, data.positions[i].y, data.positions[i].z,
                                data.normals[i].x, data.normals[i].y, data.normals[i].z});
        glGenBuffers(1, &g.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &g.indices);
        // The vertex array remembers its index buffer, so this has to be bound while g.vao is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        g.indexCount = int(data.indices.size());

        // An attribute pointer captures the buffer bound when it is set. From here on the
        // attributes read the instance buffer shared by the mesh kinds; Render refills that same
        // buffer, so the pointers stay valid.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (int column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(GLuint(2 + column));
            // The columns start 0, 16, 32 and 48 bytes into the Instance, which relies on `model`
            // being its first member.
            glVertexAttribPointer(GLuint(2 + column), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(column * sizeof(glm::vec4)));
            // Advances once per instance rather than once per vertex, so a whole mesh shares one
            // matrix; the colour and `lit` below do the same.
            glVertexAttribDivisor(GLuint(2 + column), 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, lit)));
        glVertexAttribDivisor(7, 1);
    }
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& g : meshes_) {
        glDeleteBuffers(1, &g.vertices);
        glDeleteBuffers(1, &g.indices);
        glDeleteVertexArrays(1, &g.vao);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteProgram(program_);
}

namespace {

// A disabled view does not claim its camera, which may then be picked as the main one.
bool ShownInAView(const Camera& camera, const std::vector<CameraView*>& views) {
    for (const CameraView* view : views)
        if (view->enabled() && view->camera.Get() == &camera) return true;
    return false;
}

// Where a camera looks from: the view matrix, its field of view and its axes.
struct Eye {
    glm::mat4 view;
    // These defaults describe the fallback view from above the origin, used when there is no
    // camera; `view` has none and is set by EyeOf on both paths.
    float fov = 60;
    Vector3 position{0, 10, -15}, right{1, 0, 0}, up{0, 1, 0};
};

Eye EyeOf(const Camera* cam) {
    Eye eye;
    if (cam) {
        eye.view = ViewOf(cam->transform());
        eye.fov = cam->fieldOfView;
        eye.position = cam->transform().position();
        eye.right = cam->transform().right();
        eye.up = cam->transform().up();
    } else {
        // lookAtLH looks along +z, so this needs the same flip as ViewOf to suit the projection.
        eye.view = glm::scale(glm::mat4(1), {1, 1, -1}) *
                   glm::lookAtLH(eye.position, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    }
    return eye;
}

// The field of view is vertical and in degrees. The clamp keeps the matrix usable for extreme
// values: 0 becomes 5 and 180 becomes 170. Anything nearer than 0.1 or further than 2000 units is
// cut off.
glm::mat4 ProjectionOf(const Eye& eye, float aspect) {
    return glm::perspective(glm::radians(glm::clamp(eye.fov, 5.0f, 170.0f)), aspect, 0.1f, 2000.0f);
}

// The world's texts seen through `viewProjection`, placed in `area` (window coordinates); those
// further than `bound` (in the view's own -1..1 units) off its centre are left out.
void GatherLabels(World& world, const glm::mat4& viewProjection, const UiRect& area,
                  Vector3 cameraPosition, float bound, std::vector<WorldLabel>& out) {
    ForEachEnabled<TextMesh>(world, [&](TextMesh* text) {
        Vector3 p = text->transform().position();
        glm::vec4 clip = viewProjection * glm::vec4(p, 1);
        // w is the distance ahead of the camera. At or behind it, the division below would blow up
        // or mirror the point into view.
        if (clip.w <= 0.01f) return;
        Vector2 ndc{clip.x / clip.w, clip.y / clip.w};
        if (std::abs(ndc.x) > bound || std::abs(ndc.y) > bound) return;
        // Window y runs down while clip y runs up, hence 1 - y. In an 800 by 600 area at the
        // origin, (0.5, 0.5) lands at x = 1.5 / 2 * 800 = 600 and y = 0.5 / 2 * 600 = 150.
        out.push_back({{area.x + (ndc.x + 1) / 2 * area.w, area.y + (1 - ndc.y) / 2 * area.h},
                       text->text,
                       text->color,
                       glm::length(p - cameraPosition)});
    });
}

}  // namespace

Camera* SceneRenderer::ActiveCamera() {
    for (CameraBrain* brain : Object::FindObjectsOfType<CameraBrain>()) {
        if (!brain->enabled() || !brain->activeCamera().Get()) continue;
        Camera* out = brain->outputCamera.Get();
        // A brain with no output camera set drives the one on its own object.
        if (!out) out = brain->GetComponent<Camera>();
        if (out && out->isActiveAndEnabled()) return out;
    }
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    const std::vector<CameraView*> views = Object::FindObjectsOfType<CameraView>();
    for (Camera* c : Object::FindObjectsOfType<Camera>()) {
        if (!c->enabled() || ShownInAView(*c, views)) continue;
        // `any` keeps the first camera found while `tagged` is overwritten and so keeps the last.
        if (!any) any = c;
        if (c->gameObject().CompareTag("MainCamera")) tagged = c;
    }
    return tagged ? tagged : any;
}

void SceneRenderer::Collect(World& world, const glm::mat4& viewProjection) {
    // The batches are scratch space for one pass: Render must follow before the next Collect.
    // Clearing keeps their memory for reuse.
    for (auto& batch : batches_) batch.clear();
    const std::array<glm::vec4, 6> planes = FrustumPlanes(viewProjection);
    auto add = [&](MeshKind kind, const glm::mat4& model, Color color, float lit) {
        if (MayBeSeen(planes, model, kind)) batches_[size_t(kind)].push_back({model, color, lit});
    };
    ForEachEnabled<MeshRenderer>(world, [&](MeshRenderer* mesh) {
        MeshKind kind = MeshKindOf(mesh->mesh ? mesh->mesh->name : "cube");
        add(kind, WorldMatrix(mesh->transform()), mesh->color, 1);
    });
    ForEachEnabled<SpriteRenderer>(world, [&](SpriteRenderer* sprite) {
        Vector2 size = sprite->sprite ? sprite->sprite->size / kSpritePixelsPerUnit : Vector2{1, 1};
        // A sprite with no area would draw nothing, so it is shown one unit square instead.
        if (size.x <= 0 || size.y <= 0) size = {1, 1};
        // A negative width mirrors the quad. That also reverses its winding, which is harmless
        // only because Render turns face culling off.
        glm::mat4 m = glm::scale(WorldMatrix(sprite->transform()),
                                 {sprite->flipX ? -size.x : size.x, size.y, 1});
        add(MeshKind::Quad, m, sprite->color, 0);
    });
}

std::optional<UiRect> SceneRenderer::Project(Vector3 centre, Vector2 size) const {
    Vector2 corners[2];
    for (int i = 0; i < 2; ++i) {
        // The first pass gives the top left corner and the second the bottom right: the same sign
        // moves left and up, or right and down.
        float side = i == 0 ? -0.5f : 0.5f;
        Vector3 p = centre + cameraRight_ * (side * size.x) - cameraUp_ * (side * size.y);
        glm::vec4 clip = viewProjection_ * glm::vec4(p, 1);
        if (clip.w <= 0.01f) return std::nullopt;
        corners[i] = {(clip.x / clip.w + 1) / 2 * windowSize_.x,
                      (1 - clip.y / clip.w) / 2 * windowSize_.y};
    }
    return UiRect{corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                  corners[1].y - corners[0].y};
}

void SceneRenderer::Draw(World& world, glm::ivec2 drawable, Vector2 windowSize) {
    glViewport(0, 0, drawable.x, drawable.y);
    const Color sky = world.skyColor;
    glClearColor(sky.r, sky.g, sky.b, 1);
    sun_ = world.sunColor;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reset here and not in Render, which adds to them; views drawn after this are counted on top.
    draws_ = 0;
    instances_ = 0;

    float aspect = drawable.y > 0 ? float(drawable.x) / float(drawable.y) : 1;
    Eye eye = EyeOf(ActiveCamera());
    cameraRight_ = eye.right;
    cameraUp_ = eye.up;
    // Kept, with the axes and window size, for Project. DrawView uses a local matrix so that
    // Project goes on answering for the main view.
    viewProjection_ = ProjectionOf(eye, aspect) * eye.view;
    windowSize_ = windowSize;
    labels_.clear();
    // The bound of 1.2 keeps texts centred a little outside the window, whose letters may still
    // reach in. In a window 800 wide that is up to 80 units past the right edge, as 2.2 / 2 * 800
    // = 880.
    GatherLabels(world, viewProjection_, {0, 0, windowSize.x, windowSize.y}, eye.position, 1.2f,
                 labels_);
    Collect(world, viewProjection_);
    Render(eye.position, viewProjection_);
}

std::vector<WorldLabel> SceneRenderer::ViewLabels(World& world, const Camera& camera,
                                                  const UiRect& rect) {
    std::vector<WorldLabel> labels;
    if (rect.w <= 0 || rect.h <= 0) return labels;
    Eye eye = EyeOf(&camera);
    GatherLabels(world, ProjectionOf(eye, rect.w / rect.h) * eye.view, rect, eye.position, 1,
                 labels);
    return labels;
}

void SceneRenderer::DrawView(World& world, const Camera& camera, const UiRect& rect,
                             glm::ivec2 drawable, Vector2 windowSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return;
    // Window units and framebuffer pixels differ on high-density screens. With a scale of 2 and
    // 1200 pixels of height, a rectangle at y = 20 and 50 high becomes h = 100 and y = 1200 - 140
    // = 1060, since GL counts from the bottom.
    float sx = float(drawable.x) / windowSize.x, sy = float(drawable.y) / windowSize.y;
    int x = int(std::lround(rect.x * sx)), w = int(std::lround(rect.w * sx));
    int h = int(std::lround(rect.h * sy));
    int y = drawable.y - int(std::lround((rect.y + rect.h) * sy));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without this the depth of the whole
    // window would be wiped.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    sun_ = world.sunColor;
    Eye eye = EyeOf(&camera);
    glm::mat4 viewProjection = ProjectionOf(eye, float(w) / float(h)) * eye.view;
    Collect(world, viewProjection);
    Render(eye.position, viewProjection);
    // Left on, it would confine the next Draw's clear to this rectangle.
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::Render(Vector3 eye, const glm::mat4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Must be of unit length, as the shader uses the dot product directly as the brightness.
    Vector3 light = glm::normalize(Vector3{-0.4f, -1.0f, 0.6f});
    glUniform3f(lightAt_, light.x, light.y, light.z);
    glUniform1f(ambientAt_, 0.45f);
    glUniform3f(sunAt_, sun_.r, sun_.g, sun_.b);
    for (size_t k = 0; k < meshes_.size(); ++k) {
        std::vector<Instance>& batch = batches_[k];
        if (batch.empty()) continue;
        // Blending costs every pixel a read; only a batch with something see-through pays it.
        bool seeThrough = std::any_of(batch.begin(), batch.end(),
                                      [](const Instance& i) { return i.color.a < 1; });
        // One see-through instance is enough to blend and sort its whole batch.
        if (seeThrough)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // Near first lets the depth test skip the hidden pixels of what follows; see-through
        // batches go far first so they blend over what is behind them.
        auto distance = [&](const Instance& i) {
            // Squared distance sorts in the same order and saves the square root.
            Vector3 d = Vector3(i.model[3]) - eye;
            return glm::dot(d, d);
        };
        std::sort(batch.begin(), batch.end(), [&](const Instance& a, const Instance& b) {
            return seeThrough ? distance(a) > distance(b) : distance(a) < distance(b);
        });
        glBindVertexArray(meshes_[k].vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Replaces the buffer's whole store, so data from the previous batch need not be kept or
        // waited for.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.size() * sizeof(Instance)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.size()));
        ++draws_;
        instances_ += int(batch.size());
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth testing off and blending on is the state left for whatever draws next, whichever batch
    // happened to come last.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}
