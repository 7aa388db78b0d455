/*
 * Each enable starts a routine that waits, moves count on by one and sets the icon and link that
 * belong to it. count outlives the routine, so the next enable carries on from there.
 */
#include "services/InAppPromotion.h"

#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

void InAppPromotion::OnEnable() {
    StartRoutine("StartCrossPromotion");
}

Routine InAppPromotion::StartCrossPromotion() {
    co_await WaitForSeconds(NextIconDelay);
    // The cast turns the limit for an empty list into -1 instead of a huge unsigned value. With
    // three icons the limit is 2: two steps run, and a third changes nothing.
    if (count >= int(CrossPromotionIcons.size()) - 1) co_return;
    ++count;
    if (Image* image = ButtonImage.Get()) image->sprite = CrossPromotionIcons[count];
    // An icon without a link of its own opens nothing.
    gameurl = count < int(CrossPromotionLinks.size()) ? CrossPromotionLinks[count] : std::string();
}

void InAppPromotion::OpenLink() {
    if (!gameurl.empty()) Platform::links().OpenURL(gameurl);
}

void InAppPromotion::Register(Registry& r) {
    r.Class<InAppPromotion>("InAppPromotion")
        .Base<Behaviour>()
        .Field("ButtonImage", &InAppPromotion::ButtonImage)
        .Field("CrossPromotionIcons", &InAppPromotion::CrossPromotionIcons)
        .Field("CrossPromotionLinks", &InAppPromotion::CrossPromotionLinks)
        .Field("NextIconDelay", &InAppPromotion::NextIconDelay)
        .ReadOnly("count", &InAppPromotion::shown)
        .ReadOnly("gameurl", &InAppPromotion::link)
        .Method("OpenLink", &InAppPromotion::OpenLink)
        .Method("StartCrossPromotion", &InAppPromotion::StartCrossPromotion);
}
