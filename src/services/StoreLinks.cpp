/*
 * Gives two link buttons the same wiring: Start attaches the component's handler to the button on
 * its own object, and the handler reads its address from the settings and opens it at press time.
 */
#include "services/StoreLinks.h"

#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace {
// T is deduced from the component, so the handler must belong to that same class. The listener
// keeps a Ref rather than the reference passed in, and looks it up again before each call.
template <class T>
void WireOwnButton(T& self, void (T::*handler)()) {
    if (Button* button = self.template GetComponent<Button>())
        button->onClick.AddListener([target = Ref<T>(&self), handler] {
            if (T* t = target.Get()) (t->*handler)();
        });
}
}  // namespace

void PrivacyPolicy::Start() {
    WireOwnButton(*this, &PrivacyPolicy::Privacy_Policy);
}

void PrivacyPolicy::Privacy_Policy() {
    Platform::links().OpenURL(Platform::device().Setting("privacyPolicyAddress"));
}

void PrivacyPolicy::Register(Registry& r) {
    r.Class<PrivacyPolicy>("PrivacyPolicy")
        .Base<Behaviour>()
        .Method("Privacy_Policy", &PrivacyPolicy::Privacy_Policy);
}

void MoreGames::Start() {
    WireOwnButton(*this, &MoreGames::More_Games);
}

void MoreGames::More_Games() {
    Platform::links().OpenURL(Platform::device().Setting("developerPageAddress"));
}

void MoreGames::Register(Registry& r) {
    r.Class<MoreGames>("MoreGames").Base<Behaviour>().Method("More_Games", &MoreGames::More_Games);
}
