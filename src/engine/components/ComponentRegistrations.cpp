/*
 * Enters the built-in component types into a registry by calling the Register function of each; a
 * new component type needs its own line in this list to be registered here.
 */
#include "engine/components/ComponentRegistrations.h"

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

void RegisterComponentTypes(Registry& r) {
    RectTransform::Register(r);
    Canvas::Register(r);
    Text::Register(r);
    Image::Register(r);
    Button::Register(r);
    PointerEvents::Register(r);
    SpriteRenderer::Register(r);
    MeshRenderer::Register(r);
    TextMesh::Register(r);
    Camera::Register(r);
    CameraView::Register(r);
    Animator::Register(r);
    Animation::Register(r);
    AudioSource::Register(r);
}
