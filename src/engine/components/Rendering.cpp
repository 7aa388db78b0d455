/*
 * Looks up the main camera and describes the sprite, mesh, text and camera components to the
 * registry, so that their fields can be reached by name.
 */
#include "platform/Rendering.h"

#include "platform/Registry.h"

// The first enabled camera tagged MainCamera wins and further ones are ignored. The result is null
// when none qualifies, so callers have to check it.
Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

void SpriteRenderer::Register(Registry& r) {
    r.Class<SpriteRenderer>("SpriteRenderer")
        .Base<Component>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX);
}

void MeshRenderer::Register(Registry& r) {
    r.Class<MeshRenderer>("MeshRenderer")
        .Base<Component>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color);
}

void TextMesh::Register(Registry& r) {
    r.Class<TextMesh>("TextMesh")
        .Base<Component>()
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color);
}

void Camera::Register(Registry& r) {
    r.Class<Camera>("Camera").Base<Component>().Field("fieldOfView", &Camera::fieldOfView);
}

void CameraView::Register(Registry& r) {
    // A view without a camera is refused, unlike the optional fields above.
    r.Class<CameraView>("CameraView")
        .Base<Component>()
        .Field("camera", &CameraView::camera, Required);
}
