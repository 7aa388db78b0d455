#pragma once
// A button that opens the privacy policy at the game's "privacyPolicyAddress" setting.

#include "platform/Behaviour.h"

class Registry;

class PrivacyPolicy : public Behaviour {
public:
    void Start() override;
    void Privacy_Policy();
    static void Register(Registry& r);
};
