#pragma once
// The in-game star rating: stars paint themselves yellow up to the one pressed; submitting four
// or more sends the player to the store page. Either way the game stops asking for a rating.

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Registry;

class RateUs_Panel : public Behaviour {
public:
    Ref<Button> closeBtn;
    Ref<Button> submitbtn;
    std::vector<Ref<Button>> starButtons;

    void Start() override;

    void review(int _stars);
    void submit();
    void Cancel();
    void panelactive();

    static void Register(Registry& r);

private:
    int chosen() const { return stars; }

    int stars = 0;
};
