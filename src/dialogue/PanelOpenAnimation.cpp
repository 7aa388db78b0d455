/*
 * Adds up the frame time while "Open" is false and switches its own object off at closeDuration. A
 * frame with "Open" true, or a missing Animator, sets the sum back to 0.
 */
#include "dialogue/PanelOpenAnimation.h"

#include "platform/Animation.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void PanelOpenAnimation::OnEnable() {
    // Without this the sum left from the last closing could switch the reopened panel off at once.
    closing_ = 0;
}

void PanelOpenAnimation::Update() {
    Animator* animator = GetComponent<Animator>();
    if (animator == nullptr || animator->GetBool("Open")) {
        closing_ = 0;
        return;
    }
    closing_ += Time::deltaTime();
    if (closing_ >= closeDuration) gameObject().SetActive(false);
}

void PanelOpenAnimation::Register(Registry& r) {
    r.Class<PanelOpenAnimation>("PanelOpenAnimation")
        .Base<Behaviour>()
        .Field("closeDuration", &PanelOpenAnimation::closeDuration);
}
