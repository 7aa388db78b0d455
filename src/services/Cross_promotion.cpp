/*
 * Picks one entry from `games` in Awake and keeps its link, so the icon shown and the page opened
 * belong to the same game. Start then runs a loop that shows or hides the button with the
 * connection. A click goes through a listener to OnPromotionClick, which opens the kept link.
 */
#include "services/Cross_promotion.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace {
constexpr double kCheckEvery = 1;
}

void Cross_promotion::Awake() {
    // A later copy leaves here before it picks a game or adds a listener, so one instance alone
    // drives its button.
    if (Cross_promotion* first = instance.Get(); first != nullptr && first != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    // This test must come before the draw, since an empty list has no index to pick; currentGame
    // then stays empty and a click opens nothing.
    if (games.empty()) return;
    const crosspromotionobjects& game = games[Random::Range(0, int(games.size()))];
    currentGame = game.gameLink;
    if (Image* icon = promotionIcon.Get()) icon->sprite = game.gameIcon;
    if (Button* button = promotionBtn.Get())
        button->onClick.AddListener([self = Ref<Cross_promotion>(this)] {
            if (Cross_promotion* p = self.Get()) p->OnPromotionClick();
        });
}

void Cross_promotion::Start() {
    // The instance test keeps a rejected copy from starting a second loop. The name must match the
    // one given in Register.
    if (instance.Get() == this) StartRoutine("CheckForConnectivity");
}

void Cross_promotion::OnPromotionClick() {
    if (!currentGame.empty()) Platform::links().OpenURL(currentGame);
}

Routine Cross_promotion::CheckForConnectivity() {
    for (;;) {
        // The first test runs before any wait, so the button is right from the start and not a
        // second later.
        const bool online = Platform::device().internetReachable();
        if (Button* button = promotionBtn.Get()) button->gameObject().SetActive(online);
        if (!online) Debug::Log("Error. Check internet connection!");
        co_await WaitForSeconds(kCheckEvery);
    }
}

void Cross_promotion::Register(Registry& r) {
    r.Record<crosspromotionobjects>("crosspromotionobjects")
        .Field("gameLink", &crosspromotionobjects::gameLink)
        .Field("gameIcon", &crosspromotionobjects::gameIcon);
    r.Class<Cross_promotion>("Cross_promotion")
        .Base<Behaviour>()
        .Field("games", &Cross_promotion::games)
        .Field("promotionIcon", &Cross_promotion::promotionIcon)
        .Field("promotionBtn", &Cross_promotion::promotionBtn)
        .ReadOnly("currentGame", &Cross_promotion::chosenLink)
        .Method("OnPromotionClick", &Cross_promotion::OnPromotionClick)
        .Method("CheckForConnectivity", &Cross_promotion::CheckForConnectivity);
    r.Static(instance);
}
