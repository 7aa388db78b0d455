/*
 * Sets up push messages in two steps: Start asks for a dependency check, and only an available
 * result leads on to InitializeFirebaseMessaging. That step picks the topic, subscribes to it and
 * attaches two handlers, which do nothing but write to the log. The check is this component's own
 * and does not wait for the analytics handler's.
 */
#include "services/FirebaseNotifications.h"

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Registry.h"
#include "services/FireBaseHandler.h"

void FirebaseNotifications::Start() {
    Platform::analytics().CheckAndFixDependencies(
        [self = Ref<FirebaseNotifications>(this)](DependencyStatus status) {
            FirebaseNotifications* n = self.Get();
            // The component may be gone by the time the check answers; nothing is subscribed then.
            if (n == nullptr) return;
            n->dependencyStatus = status;
            // Any other status ends the setup: no topic is joined and no handler attached, and
            // nothing here tries again.
            if (status != DependencyStatus::Available) {
                Debug::LogError(std::string("Could not resolve all messaging dependencies: ") +
                                DependencyStatusName(status));
                return;
            }
            n->InitializeFirebaseMessaging();
        });
}

void FirebaseNotifications::InitializeFirebaseMessaging() {
    MessagingService& messaging = Platform::messaging();
    // The scene's own name wins; the setting is read only when that name is empty.
    const std::string topic = SubscriptionEventName.empty()
                                  ? Platform::device().Setting("pushTopic")
                                  : SubscriptionEventName;
    messaging.Subscribe(topic);
    // Both handlers copy this Ref and test it on each call, as the service may call them after the
    // component is gone.
    Ref<FirebaseNotifications> self(this);
    messaging.OnTokenReceived([self](const std::string& token) {
        if (FirebaseNotifications* n = self.Get()) n->OnTokenReceived(token);
    });
    messaging.OnMessageReceived([self](const std::string& from) {
        if (FirebaseNotifications* n = self.Get()) n->OnMessageReceived(from);
    });
    Debug::Log("Messaging events subscribed to the topic " + topic);
}

// The parameter is left unnamed because its value is deliberately not used.
void FirebaseNotifications::OnTokenReceived(const std::string&) {
    // The token stays private: the log only says one arrived.
    Debug::Log("Received Registration Token : ");
}

void FirebaseNotifications::OnMessageReceived(const std::string& from) {
    Debug::Log("Received a new message from : " + from);
}

void FirebaseNotifications::Register(Registry& r) {
    r.Class<FirebaseNotifications>("FirebaseNotifications")
        .Base<Behaviour>()
        .Field("SubscriptionEventName", &FirebaseNotifications::SubscriptionEventName)
        .Method("InitializeFirebaseMessaging", &FirebaseNotifications::InitializeFirebaseMessaging);
}
