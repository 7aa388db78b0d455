#pragma once
// Subscribes the device to the game's push topic once the messaging dependencies check out,
// and logs the registration and every incoming message. A scene that leaves
// SubscriptionEventName empty gets the topic of the game's settings ("pushTopic").

#include <string>

#include "platform/Behaviour.h"
#include "platform/Services.h"

class Registry;

class FirebaseNotifications : public Behaviour {
public:
    std::string SubscriptionEventName;

    void Start() override;

    void InitializeFirebaseMessaging();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& from);

    static void Register(Registry& r);

private:
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
};
