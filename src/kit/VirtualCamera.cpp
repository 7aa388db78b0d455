#include "kit/Kit.h"
#include "platform/Registry.h"

namespace {
// Process-wide so that activations in any order of worlds still compare correctly.
long lastActivation = 0;
}  // namespace

void VirtualCamera::OnEnable() {
    activationOrder_ = ++lastActivation;
}

void VirtualCamera::LateUpdate() {
    UpdatePose();
}

std::optional<VirtualCamera::Pose> VirtualCamera::UpdatePose() {
    Transform& self = transform();
    if (Transform* target = follow.Get()) {
        // The offset is taken when the target is taken up, so whoever placed the camera
        // before pointing it at a target decides where it sits relative to that target.
        if (followed_.Get() != target) {
            followed_ = target;
            followOffset_ = self.position() - target->position();
        }
        self.SetPosition(target->position() + followOffset_);
    } else {
        followed_.Reset();
    }
    Transform* target = lookAt.Get();
    if (!target) return std::nullopt;
    const Vector3 from = self.position(), at = target->position();
    if (aimed_ && from == aimedFrom_ && at == aimedAt_) {
        const Quaternion now = self.rotation();
        if (now == aimedRotation_) return Pose{from, now};
    }
    // Turning leaves the position where it was read.
    if (glm::length(at - from) >= 1e-6f) self.SetRotation(Math::LookRotation(at - from));
    aimed_ = true;
    aimedFrom_ = from;
    aimedAt_ = at;
    aimedRotation_ = self.rotation();
    return Pose{from, aimedRotation_};
}

void VirtualCamera::Register(Registry& r) {
    r.Class<VirtualCamera>("VirtualCamera")
        .Base<Behaviour>()
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .ReadOnly("effectivePriority", &VirtualCamera::effectivePriority);
}
