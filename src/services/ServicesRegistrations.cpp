/*
 * Adds the service behaviours to the registry by handing it to each class's own static Register in
 * turn. The function keeps no state; a further behaviour joins the group by including its header
 * here and adding its call to the list.
 */
#include "services/ServicesRegistrations.h"

#include "platform/Registry.h"
#include "services/AdsManager.h"
#include "services/Cross_promotion.h"
#include "services/DailyRewards.h"
#include "services/DemoScript.h"
#include "services/FireBaseHandler.h"
#include "services/FirebaseNotifications.h"
#include "services/InAppPromotion.h"
#include "services/MoreGames.h"
#include "services/PrivacyPolicy.h"
#include "services/RateUs_Panel.h"
#include "services/ScreenBanner.h"
#include "services/ShareGame.h"

void RegisterServicesTypes(Registry& r) {
    FireBaseHandler::Register(r);
    FirebaseNotifications::Register(r);
    AdsManager::Register(r);
    DailyRewards::Register(r);
    ShareGame::Register(r);
    RateUs_Panel::Register(r);
    PrivacyPolicy::Register(r);
    MoreGames::Register(r);
    Cross_promotion::Register(r);
    InAppPromotion::Register(r);
    DemoScript::Register(r);
    ScreenBanner::Register(r);
}
