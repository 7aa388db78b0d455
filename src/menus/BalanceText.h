#pragma once
// A balance on a menu screen: every frame the Text on this object shows the integer stored under
// `key` ("Coins", "Gold", "Gems"), as plain decimal digits. For screens whose own behaviour keeps
// no counter of its own.

#include <string>

#include "platform/Behaviour.h"

class Registry;

class BalanceText : public Behaviour {
public:
    std::string key = "Coins";

    void Update() override;

    static void Register(Registry& r);
};
