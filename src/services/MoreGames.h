#pragma once
// A button that opens the developer's store page at the game's "developerPageAddress" setting.

#include "platform/Behaviour.h"

class Registry;

class MoreGames : public Behaviour {
public:
    void Start() override;
    void More_Games();
    static void Register(Registry& r);
};
