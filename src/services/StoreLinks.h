#pragma once
// Buttons that lead out of the game to an address of the game's settings: the privacy policy
// ("privacyPolicyAddress") and the developer's store page ("developerPageAddress").

#include "platform/Behaviour.h"

class Registry;

class PrivacyPolicy : public Behaviour {
public:
    void Start() override;
    void Privacy_Policy();
    static void Register(Registry& r);
};

class MoreGames : public Behaviour {
public:
    void Start() override;
    void More_Games();
    static void Register(Registry& r);
};
