#pragma once
// Promotes one of the maker's other games, chosen at random when created, with its icon on a
// button that opens its store page. The button shows only while the internet is reachable
// (checked every second). The first promotion wins; a later one removes its own object.

#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Button;
class Image;
class Registry;

struct crosspromotionobjects {
    std::string gameLink;
    Asset<Sprite> gameIcon;
};

class Cross_promotion : public Behaviour {
public:
    static inline Ref<Cross_promotion> instance;

    std::vector<crosspromotionobjects> games;
    Ref<Image> promotionIcon;
    Ref<Button> promotionBtn;

    void Awake() override;
    void Start() override;

    void OnPromotionClick();
    Routine CheckForConnectivity();

    static void Register(Registry& r);

private:
    std::string chosenLink() const { return currentGame; }

    std::string currentGame;  // the chosen game's link; empty with no games
};
