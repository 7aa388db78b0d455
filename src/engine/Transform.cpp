/*
 * Converts between Euler angles, rotations and directions, and gives a transform its world-space
 * view. Only the local position, rotation and scale are stored: world getters read them directly
 * on a root and ask the world's pose cache on a child, while world setters turn the value into the
 * parent's space and write the locals.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/World.h"
#include "platform/Object.h"

// --- Euler angles: z, then x, then y --------------------------------------------------------

Quaternion Math::Euler(const Vector3& degrees) {
    Vector3 r = glm::radians(degrees);
    Quaternion qx = glm::angleAxis(r.x, Vector3{1, 0, 0});
    Quaternion qy = glm::angleAxis(r.y, Vector3{0, 1, 0});
    Quaternion qz = glm::angleAxis(r.z, Vector3{0, 0, 1});
    return glm::normalize(qy * qx * qz);
}

Vector3 Math::EulerAngles(const Quaternion& q) {
    // Euler() turns by z, then x, then y: the matrix is Ry * Rx * Rz.
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    Vector3 d = glm::degrees(Vector3{x, y, z});
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so -450 becomes -90 and then 270; each finite angle ends up from 0
        // up to but not including 360.
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 359.9995f) d[i] = 0;  // -0.0001 prints as 0, not 360
    }
    return d;
}

// Builds a basis with z along forward, x across up and z, and y completing it, so up is followed
// only as far as forward allows. A forward of almost no length gives the identity.
Quaternion Math::LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return Quaternion{1, 0, 0, 0};
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    // With up parallel to forward the cross product vanishes and another reference is needed:
    // looking along (0,1,0) with the same up, x becomes (-1,0,0) and y (0,0,1).
    if (glm::length(x) < 1e-6f)
        x = glm::cross(Vector3{0, 0, 1} == z ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, z);
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// --- Transform -----------------------------------------------------------------------------

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return int(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || index >= int(children.size())) return nullptr;
    return &children[index]->transform();
}

// Each step goes to the first child of that name that is not destroyed. An empty path gives this
// transform itself, and a trailing slash changes nothing.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* at = &gameObject();
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        at = at->world_->FindChild(at, step);
        if (!at) return nullptr;
    }
    return &at->transform();
}

// A root's pose is its own local values as they stand; only a child's is worked out from above
// (and cached).
Vector3 Transform::lossyScale() const {
    if (gameObject().parent() == nullptr) return localScale;
    return gameObject().world_->PoseOf(*this).scale;
}

Vector3 Transform::position() const {
    if (gameObject().parent() == nullptr) return localPosition;
    return gameObject().world_->PoseOf(*this).position;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    if (gameObject().parent() == nullptr) return localRotation;
    return gameObject().world_->PoseOf(*this).rotation;
}

void Transform::SetRotation(const Quaternion& world) {
    Transform* p = parent();
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const World::Pose& pose = gameObject().world_->PoseOf(*this);
    return pose.position + pose.rotation * (pose.scale * local);
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. With the pose at (1,0,0),
// unrotated and scaled by 2, world (5,0,0) gives local (2,0,0). An axis scaled to zero gives 0
// instead of a division by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const World::Pose& pose = gameObject().world_->PoseOf(*this);
    Vector3 local = glm::inverse(pose.rotation) * (world - pose.position);
    for (int i = 0; i < 3; ++i) local[i] = pose.scale[i] != 0 ? local[i] / pose.scale[i] : 0;
    return local;
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Math::Euler(eulerDegrees);
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (glm::length(axis) < 1e-9f) return;
    Quaternion q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        localRotation = glm::normalize(localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, Space space) {
    // Space::Self turns the delta by the rotation but does not scale it, so the distance moved is
    // in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(Math::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Read before the link changes, because the getters work through the current parent. Only
    // position and rotation are restored; localScale stays, so the world scale may differ under
    // the new parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    gameObject().world_->SetParent(gameObject(), newParent ? &newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
}
