#pragma once
// Steps through the maker's other games on one button: each time the button is shown it moves
// on by one icon after NextIconDelay seconds, stopping at the last; a press opens the game on
// show. Before the first step there is nothing to open.

#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Image;
class Registry;

class InAppPromotion : public Behaviour {
public:
    Ref<Image> ButtonImage;
    std::vector<Asset<Sprite>> CrossPromotionIcons;
    std::vector<std::string> CrossPromotionLinks;
    float NextIconDelay = 3;

    void OnEnable() override;
    void OpenLink();
    Routine StartCrossPromotion();

    static void Register(Registry& r);

private:
    int shown() const { return count; }
    const std::string& link() const { return gameurl; }

    std::string gameurl;
    int count = 0;
};
