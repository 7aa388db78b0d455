#pragma once
// Runs one gameplay scene: activates the level chosen in the menus, starts it when the player
// confirms its objective text, switches the playable character, ends the level (coins, stored
// progress, completion cutscene or panel), and offers the level skip. Everything else in the
// scene reaches it through `instance`.
//
//   start-up       Init -> UnlockLevel -> ShowObjectiveOfCurrentLevel
//   first OK       InitLevel -> intro cutscene, or StartGamePlay at once
//   play           StartGamePlay -> FadeIn -> (0.5 s) InitLevelController -> ShowCurrentPlayer
//   switch         ActivatePlayer (roster entry by its pair of types)
//   completion     CheckForLevelComplete -> FPSLevelComplete -> ShowLevelCompletePanel
//   skip           FPSSkipLevel / SkipLevelOn_1000Coins -> FPSSkipVideoComplete (reload)

#include <string>
#include <vector>

#include "characters/VaroControllerManager.h"
#include "gameplay/GameConfiguration.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

class Camera;
class CameraBrain;
class LevelController;
class NavigationMarkerSystem;
class Registry;
class ShootingManager;
class UiController;

class GameManager : public Behaviour {
public:
    static inline Ref<GameManager> instance;

    std::vector<VaroControllerManager::PlayableCharacters> playableCharacters;
    Ref<UiController> uiController;
    // The zombie mode's counters; nothing here uses them.
    Ref<ShootingManager> shootingManager;
    // Retargeted at every switch of player; found at start.
    Ref<NavigationMarkerSystem> navigationMarkerSystem;
    // Shown 2 s after a player is shown.
    Ref<GameObject> HUDCanvas;
    // The stored keys this scene's level is chosen by and its progress raised under. The zombie
    // scene has keys of its own, so a story level never picks the zombie level and back.
    std::string selectedLevelKey = GameConfiguration::SelectedLevelKey;
    std::string completedLevelsKey = GameConfiguration::FPSCompletedLevelsKey;
    // Switched on by cutscenes and conversations.
    Ref<CameraBrain> cineCamera;
    Ref<LevelController> currentLevelController;
    int currentLevel = 0;
    // Set once the intro cutscene has ended or been skipped.
    bool isInitLevel = false;

    // The roster entry in control, or nullptr when none is. It points into
    // playableCharacters, so it is valid only until that array changes.
    VaroControllerManager::PlayableCharacters* currentPlayer();
    // Its index into playableCharacters; -1 when no entry is current.
    int currentPlayerIndex() const;
    // Any index is accepted; one outside the array means no entry is current.
    void SetCurrentPlayer(int index);

    void Awake() override;
    void Start() override;
    void Update() override;

    void Init();
    void UnlockLevel(int num);
    void ShowObjectiveOfCurrentLevel();
    void InitLevel();
    // Destroys `objToDisable` (when given) 1 s later, fades in and shows the current player.
    void StartGamePlay(GameObject* objToDisable);
    void FadeIn();
    void InitLevelController();
    // Every entry with this pair of types becomes current in turn; with no such entry the
    // previous one stays current but hidden.
    void ActivatePlayer(VaroControllerManager::ControllerType controller,
                        VaroControllerManager::CharacterType character, Transform* initPos);
    // Switches off the rigs of every scheme other than the current entry's.
    void DisableExtraCamera();
    void ShowCineCamera(bool val);
    void ShowCurrentPlayer(bool val);
    void UpdateHUDNS(Camera* cam, Transform* player);
    void ShowHUDCanvas();

    void CheckForLevelComplete();
    // A task done: on a task-based level the level checks its objectives (true); on any other
    // nothing is done here (false), and the level is over once its caller says so.
    bool CheckTaskObjectives();
    // A task done: the level checks its objectives when it is task based, else it is complete.
    void ReportTaskDone();
    void FPSLevelComplete();
    void TPSLevelComplete();
    void ShowLevelCompletePanel();

    void FPSSkipLevel();
    void SkipLevelOn_1000Coins();
    void TPSSkipLevel();
    void FPSSkipVideoComplete();
    void TPSSkipVideoComplete();

    void PlayerDied();
    void RevivePlayer();
    void CheckForRewardedVideo();

    static void Register(Registry& r);

private:
    // Coins once per scene load, the progress under `progressKey`, then the completion
    // cutscene or panel.
    void CompleteLevel(int coins, const std::string& progressKey);
    // Raises the progress under `progressKey` and selects the next level.
    void StoreNextLevel(const std::string& progressKey);
    // The camera the navigation markers are measured from for `entry`.
    static Camera* PlayerCamera(const VaroControllerManager::PlayableCharacters& entry);

    bool initLevelAlready() const { return isInitLevelAlready; }
    bool playedOnce() const { return isplayedOnce; }

    std::vector<Ref<GameObject>> levels;
    int currentPlayer_ = -1;
    bool isInitLevelAlready = false;
    bool isplayedOnce = false;
};
