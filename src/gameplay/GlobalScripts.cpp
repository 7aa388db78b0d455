/*
 * Hands the registry the GameState enum with its value names and then each shared static of the
 * class; a static added to the header needs a matching line here.
 */
#include "gameplay/GlobalScripts.h"

#include "platform/Registry.h"

void GlobalScripts::Register(Registry& r) {
    r.Enum<GameState>("GlobalScripts.GameState",
                      {{"GameReady", GameReady}, {"GamePlaying", GamePlaying}});
    r.Static(mainmenu_checkbt);
    r.Static(gameState);
    r.Static(damage_player);
    r.Static(timeOver);
    r.Static(GameStarted);
    r.Static(HeadShot);
    r.Static(isreset);
    r.Static(DimndCount);
    r.Static(CurrLevelIndex);
    r.Static(weaponIndex);
    r.Static(Succeed);
    r.Static(currIndex);
    r.Static(countBottle);
    r.Static(playerPassed);
    r.Static(Try);
}
