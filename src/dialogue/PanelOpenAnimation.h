#pragma once
// The "Open" animation of a dialogue or conversation panel: while its Animator's "Open" is true
// the panel shows; once "Open" has been false for closeDuration seconds of scaled time the
// panel's object is switched off, as a closing clip ending would. The panel's owner switches it
// on again whenever it has something to show.

#include "platform/Behaviour.h"

class Registry;

class PanelOpenAnimation : public Behaviour {
public:
    float closeDuration = 0.3f;

    void OnEnable() override;
    void Update() override;

    static void Register(Registry& r);

private:
    float closing_ = 0;
};
