#pragma once
// Process-wide values shared between scenes, never instantiated and never saved. They start at
// zero, false or GameReady, and again with every new world. Only GameStarted (cleared when the
// desk task's level completes) and CurrLevelIndex (the mission tracker's level; nothing writes
// it, so it stays 0) have readers or writers.

class Registry;

class GlobalScripts {
public:
    enum GameState { GameReady = 0, GamePlaying = 1 };

    GlobalScripts() = delete;

    static inline int mainmenu_checkbt = 0;
    static inline GameState gameState = GameReady;
    static inline float damage_player = 0;
    static inline bool timeOver = false;
    static inline bool GameStarted = false;
    static inline bool HeadShot = false;
    static inline bool isreset = false;
    static inline int DimndCount = 0;
    static inline int CurrLevelIndex = 0;
    static inline int weaponIndex = 0;
    static inline int Succeed = 0;
    static inline bool currIndex = false;
    static inline int countBottle = 0;
    static inline bool playerPassed = false;
    static inline int Try = 0;

    static void Register(Registry& r);
};
