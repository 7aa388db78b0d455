/*
 * Connects the button beside it to a handler that reads the policy address when pressed, not when
 * wired.
 */
#include "services/PrivacyPolicy.h"

#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

void PrivacyPolicy::Start() {
    if (Button* button = GetComponent<Button>())
        button->onClick.AddListener([self = Ref<PrivacyPolicy>(this)] {
            // The Ref is resolved at each press, so a press that finds no component does nothing.
            if (PrivacyPolicy* p = self.Get()) p->Privacy_Policy();
        });
}

void PrivacyPolicy::Privacy_Policy() {
    Platform::links().OpenURL(Platform::device().Setting("privacyPolicyAddress"));
}

void PrivacyPolicy::Register(Registry& r) {
    r.Class<PrivacyPolicy>("PrivacyPolicy")
        .Base<Behaviour>()
        .Method("Privacy_Policy", &PrivacyPolicy::Privacy_Policy);
}
