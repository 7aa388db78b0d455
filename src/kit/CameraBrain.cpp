/*
 * Places the output camera at the winning VirtualCamera in every late update. The highest priority
 * among the enabled ones wins, and the winner's pose is copied over, or its plain transform if it
 * has none.
 */
#include "kit/Kit.h"
#include "platform/Registry.h"

void CameraBrain::LateUpdate() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : FindObjectsOfType<VirtualCamera>()) {
        if (!candidate->isActiveAndEnabled()) continue;
        // Equal priorities go to the later activation: with 10 and 10, order 5 beats order 3.
        if (!best || candidate->effectivePriority() > best->effectivePriority() ||
            (candidate->effectivePriority() == best->effectivePriority() &&
             candidate->activationOrder() > best->activationOrder()))
            best = candidate;
    }
    // Stored before the output is looked up, so it is current even without a camera to move.
    active_ = best;
    if (!best) return;
    Camera* output = outputCamera ? outputCamera.Get() : GetComponent<Camera>();
    if (!output) return;
    // Late updates run in document order, so the chosen camera may not have moved yet.
    std::optional<VirtualCamera::Pose> pose = best->UpdatePose();
    if (!pose)
        pose = VirtualCamera::Pose{best->transform().position(), best->transform().rotation()};
    output->transform().SetPosition(pose->position);
    output->transform().SetRotation(pose->rotation);
}

void CameraBrain::Register(Registry& r) {
    r.Class<CameraBrain>("CameraBrain")
        .Base<Behaviour>()
        .Field("outputCamera", &CameraBrain::outputCamera)
        .ReadOnly("activeCamera", &CameraBrain::activeCamera);
}
