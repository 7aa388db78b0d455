/*
 * Carries a level from selection to its ending, with the preference store as the memory between
 * scene loads: Init reads the selected level from it and StoreNextLevel writes the next one back.
 * Several steps follow each other through delayed Invoke calls, so references are looked up again
 * at the point of use and an unset one is skipped. The roster index behind currentPlayer() decides
 * which character, camera and marker target are in use. Invoke names its target by a string, so
 * renaming such a method means changing that string and its entry in Register too.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <string>

#include "gameplay/GameConfiguration.h"
#include "gameplay/LevelController.h"
#include "gameplay/MyTimeLineController.h"
#include "hud/ShootingManager.h"
#include "hud/UiController.h"
#include "kit/Kit.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "services/AdsManager.h"

using VaroControllerManager::CharacterType;
using VaroControllerManager::ControllerType;
using VaroControllerManager::PlayableCharacters;

namespace {

constexpr int kTargetFrameRate = 600;
constexpr int kFPSLevelCoins = 500;
constexpr int kTPSLevelCoins = 250;
// Both the balance needed and the amount taken by SkipLevelOn_1000Coins; its refusal message
// spells the number out, so the two must change together.
constexpr int kSkipPrice = 1000;
const std::string kWatchVideoKey = "WatchVideoKey";

}  // namespace

// The range is tested at each read because SetCurrentPlayer stores any number. With three entries,
// -1 and 3 both give nullptr. The size is cast to int so that a negative index compares as
// negative.
PlayableCharacters* GameManager::currentPlayer() {
    if (currentPlayer_ < 0 || currentPlayer_ >= int(playableCharacters.size())) return nullptr;
    return &playableCharacters[currentPlayer_];
}

int GameManager::currentPlayerIndex() const {
    if (currentPlayer_ < 0 || currentPlayer_ >= int(playableCharacters.size())) return -1;
    return currentPlayer_;
}

// Stored unchecked, so the index may be set before playableCharacters is filled; the raw value
// also lets Start tell a wrong index from a deliberate -1.
void GameManager::SetCurrentPlayer(int index) {
    currentPlayer_ = index;
}

void GameManager::Awake() {
    Application::SetTargetFrameRate(kTargetFrameRate);
    instance = this;
    ShowCineCamera(false);
}

void GameManager::Start() {
    // A raw -1 means no player by choice and stays silent; another value that reads back as -1
    // points outside the roster.
    if (currentPlayer_ != -1 && currentPlayerIndex() == -1)
        Debug::LogWarning("GameManager: currentPlayer " + std::to_string(currentPlayer_) +
                          " is not an entry of playableCharacters (" +
                          std::to_string(playableCharacters.size()) +
                          " entries); no player is current until one is activated");
    Init();
    Screen::SetSleepTimeout(Screen::NeverSleep);
}

// Reads the balance from the store on each update, so code that grants or spends coins has no
// label to refresh.
void GameManager::Update() {
    UiController* ui = uiController.Get();
    if (ui == nullptr) return;
    if (Text* coins = ui->coinsText.Get())
        coins->text = std::to_string(PlayerPrefs::GetInt(GameConfiguration::CoinsKey));
}

// The HUD is initialised before UnlockLevel, which already puts the objective text on it. If
// several marker systems are still unwired, the last one found is kept.
void GameManager::Init() {
    if (UiController* ui = uiController.Get())
        ui->Init();
    else
        Debug::LogWarning("GameManager: uiController is not set; the HUD will not respond");
    // Only a marker system nobody has wired yet is ours to drive.
    for (NavigationMarkerSystem* markers : FindObjectsOfType<NavigationMarkerSystem>())
        if (!markers->playerCamera && !markers->playerController) navigationMarkerSystem = markers;
    currentLevel = PlayerPrefs::GetInt(selectedLevelKey);
    // StoreNextLevel may leave an index one past the end: finishing level 4 of five stores 5,
    // which is out of range here and starts level 0.
    if (currentLevel < 0 || currentLevel >= int(levels.size())) currentLevel = 0;
    if (levels.empty()) Debug::LogWarning("GameManager: levels is empty; no level can start");
    UnlockLevel(currentLevel);
}

// Leaves just level `num` active and takes its controller as the current one. If no set entry
// matches `num`, currentLevelController keeps its former value.
void GameManager::UnlockLevel(int num) {
    for (int i = 0; i < int(levels.size()); ++i) {
        GameObject* level = levels[i].Get();
        if (level == nullptr) {
            Debug::LogWarning("GameManager: levels[" + std::to_string(i) + "] is not set");
            continue;
        }
        if (i == num) {
            level->SetActive(true);
            // Assigned even when the component is missing: the reference is then empty, and the
            // methods that depend on a level controller treat the level as having none.
            currentLevelController = level->GetComponent<LevelController>();
            if (!currentLevelController)
                Debug::LogWarning("GameManager: level '" + level->name() +
                                  "' carries no LevelController");
            ShowObjectiveOfCurrentLevel();
        } else {
            level->SetActive(false);
        }
    }
}

void GameManager::ShowObjectiveOfCurrentLevel() {
    UiController* ui = uiController.Get();
    LevelController* level = currentLevelController.Get();
    if (ui != nullptr && level != nullptr) ui->ShowObjectivePanel(level->objectString);
}

// A level without an intro, or without a controller, goes straight into play. With an intro this
// only fades and switches the cutscene on; play begins when StartGamePlay is called afterwards.
void GameManager::InitLevel() {
    isInitLevelAlready = true;
    LevelController* level = currentLevelController.Get();
    GameObject* intro = level != nullptr ? level->IntroCutSceneObj.Get() : nullptr;
    if (intro == nullptr) {
        StartGamePlay(nullptr);
        return;
    }
    if (UiController* ui = uiController.Get()) ui->QuickFadeIn();
    intro->SetActive(true);
}

void GameManager::StartGamePlay(GameObject* objToDisable) {
    // The delay outlasts the 0.5 s in FadeIn, so the object still exists when the player is shown.
    if (objToDisable != nullptr) Destroy(objToDisable, 1);
    FadeIn();
}

void GameManager::FadeIn() {
    if (UiController* ui = uiController.Get()) ui->FadeIn();
    // ShowCurrentPlayer adds its own 2 s wait, so the HUD canvas comes on about 2.5 s after this
    // call.
    Invoke("InitLevelController", 0.5f);
}

// Takes no argument, so Invoke can use it in place of ShowCurrentPlayer(true); the level
// controller is not touched.
void GameManager::InitLevelController() {
    ShowCurrentPlayer(true);
}

// An FPS rig carries its camera on its root, any other rig on the first child of its first child.
// Reordering those children in the scene makes this return nullptr or another camera, and the
// markers follow suit.
Camera* GameManager::PlayerCamera(const PlayableCharacters& entry) {
    GameObject* rig = entry.cameraRig.Get();
    if (rig == nullptr) return nullptr;
    if (entry.characterType == CharacterType::FPS) return rig->GetComponent<Camera>();
    Transform* pivot = rig->transform().GetChild(0);
    Transform* holder = pivot != nullptr ? pivot->GetChild(0) : nullptr;
    return holder != nullptr ? holder->GetComponent<Camera>() : nullptr;
}

// Hiding also clears the markers' camera and target, so they stop referring to the hidden
// character. The HUD canvas is not switched off here.
void GameManager::ShowCurrentPlayer(bool val) {
    PlayableCharacters* player = currentPlayer();
    if (player != nullptr) player->ShowCharacter(val);
    if (!val) {
        UpdateHUDNS(nullptr, nullptr);
        return;
    }
    if (UiController* ui = uiController.Get())
        if (GameObject* controls = ui->PlayerControlsObj.Get()) controls->SetActive(true);
    // Without a current player the controls and the HUD canvas still come on, and the markers keep
    // the targets they had.
    if (player != nullptr) {
        GameObject* character = player->characterPrefab.Get();
        UpdateHUDNS(PlayerCamera(*player),
                    character != nullptr ? &character->transform() : nullptr);
    } else {
        Debug::LogWarning("GameManager: no current player to show");
    }
    Invoke("ShowHUDCanvas", 2);
}

void GameManager::ActivatePlayer(ControllerType controller, CharacterType character,
                                 Transform* initPos) {
    // Hidden before the search, while currentPlayer_ still names the old entry. Activating the
    // pair already in control therefore hides that character, then places and shows it again.
    if (PlayableCharacters* previous = currentPlayer())
        if (previous->characterPrefab) previous->ShowCharacter(false);
    // The loop does not stop at the first match: with matches at 1 and 3, both are initialised and
    // shown, and 3 ends up current.
    for (int i = 0; i < int(playableCharacters.size()); ++i) {
        PlayableCharacters& entry = playableCharacters[i];
        if (entry.controllerType != controller || entry.characterType != character) continue;
        // Set before InitPlayer and ShowCharacter, so anything they reach that asks for the
        // current player gets the new entry.
        currentPlayer_ = i;
        entry.InitPlayer(initPos);
        entry.ShowCharacter(true);
        GameObject* body = entry.characterPrefab.Get();
        UpdateHUDNS(PlayerCamera(entry), body != nullptr ? &body->transform() : nullptr);
        Invoke("ShowHUDCanvas", 2);
    }
    // Has to follow the loop, since it compares the rigs with the entry that has just become
    // current.
    DisableExtraCamera();
}

// Compares the controller type alone: an entry with the same controller type but another character
// type keeps its rig as it is.
void GameManager::DisableExtraCamera() {
    const PlayableCharacters* player = currentPlayer();
    if (player == nullptr) return;
    for (const PlayableCharacters& entry : playableCharacters)
        if (entry.controllerType != player->controllerType)
            if (GameObject* rig = entry.cameraRig.Get()) rig->SetActive(false);
}

void GameManager::ShowCineCamera(bool val) {
    if (CameraBrain* brain = cineCamera.Get()) brain->gameObject().SetActive(val);
}

// Camera and target change together, and nullptr for both detaches the markers.
void GameManager::UpdateHUDNS(Camera* cam, Transform* player) {
    NavigationMarkerSystem* markers = navigationMarkerSystem.Get();
    if (markers == nullptr) return;
    markers->SetPlayerCamera(cam);
    markers->SwitchPlayer(player);
}

void GameManager::ShowHUDCanvas() {
    if (GameObject* canvas = HUDCanvas.Get()) canvas->SetActive(true);
}

// The result tells whether the level took the report, not whether an objective or the level is
// finished. The call can itself end the level, as LevelController calls CheckForLevelComplete
// after its last objective.
bool GameManager::CheckTaskObjectives() {
    LevelController* level = currentLevelController.Get();
    if (level == nullptr || !level->isTaskBasedLevel) return false;
    level->CheckForObjectives();
    return true;
}

void GameManager::ReportTaskDone() {
    // Completing directly on a task-based level would end it with objectives still open. Without a
    // level controller the answer is false, so the level completes.
    if (!CheckTaskObjectives()) CheckForLevelComplete();
}

// Tests nothing despite its name: calling it ends the level. Controls and player are hidden first,
// then the level pays the FPS amount whatever the current character type.
void GameManager::CheckForLevelComplete() {
    if (UiController* ui = uiController.Get())
        if (GameObject* controls = ui->PlayerControlsObj.Get()) controls->SetActive(false);
    ShowCurrentPlayer(false);
    FPSLevelComplete();
}

void GameManager::FPSLevelComplete() {
    CompleteLevel(kFPSLevelCoins, completedLevelsKey);
}

// Progress goes under the fixed TPS key, while FPSLevelComplete uses completedLevelsKey, which a
// scene can set.
void GameManager::TPSLevelComplete() {
    CompleteLevel(kTPSLevelCoins, GameConfiguration::TPSCompletedLevelsKey);
}

void GameManager::CompleteLevel(int coins, const std::string& progressKey) {
    // Guards the coins alone: from a balance of 300, a first call with 500 gives 800 and a second
    // leaves 800, though progress and ending run again.
    if (!isplayedOnce) {
        isplayedOnce = true;
        const std::string& key = GameConfiguration::CoinsKey;
        PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + coins);
    }
    // Written before the ending starts, so the store already names the next level while the
    // cutscene plays.
    StoreNextLevel(progressKey);
    LevelController* level = currentLevelController.Get();
    GameObject* cutscene = level != nullptr ? level->LevelCompleteCutScene.Get() : nullptr;
    if (cutscene == nullptr) {
        Debug::LogWarning(
            "GameManager: the level has no LevelCompleteCutScene; showing the completion "
            "panel without one");
        Invoke("ShowLevelCompletePanel", 2);
        return;
    }
    // A cutscene with its own controller shows the panel itself once it ends.
    const bool playsItself = cutscene->GetComponent<MyTimeLineController>() != nullptr;
    cutscene->SetActive(true);
    // For a cutscene with its own controller this timer would bring the panel up a second time,
    // possibly over the running scene.
    if (!playsItself) Invoke("ShowLevelCompletePanel", 2);
}

// With five levels, finishing level 2 at progress 2 raises progress to 3 and selects 3. Replaying
// level 1 at progress 4 leaves 4 and selects 2. A second call writes nothing higher, because
// currentLevel does not change here.
void GameManager::StoreNextLevel(const std::string& progressKey) {
    const int completed = PlayerPrefs::GetInt(progressKey);
    const int selected = PlayerPrefs::GetInt(selectedLevelKey);
    const int lastLevel = int(levels.size()) - 1;
    // Progress only ever rises, and never past the last level: a stored selection past the
    // list starts level 0, and the last level has no next one to unlock.
    const int reached = std::min(currentLevel + 1, lastLevel);
    if (completed < selected + 1 && completed < lastLevel && reached > completed)
        PlayerPrefs::SetInt(progressKey, reached);
    // Written without a cap, unlike the progress; Init turns an index past the end into level 0.
    PlayerPrefs::SetInt(selectedLevelKey, currentLevel + 1);
}

// The rating prompt waits for the second level (index 1) and stops once the stored review value
// reaches 1.
void GameManager::ShowLevelCompletePanel() {
    if (UiController* ui = uiController.Get()) ui->ShowGameCompletePanel();
    if (currentLevel >= 1 && PlayerPrefs::GetInt(GameConfiguration::ReviewedKey) < 1)
        if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRateUS();
}

// Nothing is skipped yet: the level moves on when FPSSkipVideoComplete runs. The key is written
// first so that it is in place when the ad is requested.
void GameManager::FPSSkipLevel() {
    PlayerPrefs::SetString(kWatchVideoKey, "skip");
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd();
    Debug::Log("FPSSkipLevel");
}

void GameManager::SkipLevelOn_1000Coins() {
    const std::string& key = GameConfiguration::CoinsKey;
    UiController* ui = UiController::instance.Get();
    // A balance of exactly 1000 is enough and leaves 0; 999 is refused and nothing is taken.
    if (PlayerPrefs::GetInt(key) < kSkipPrice) {
        if (ui != nullptr) ui->ShowWarning("You Donot Have 1000 Coins");
        return;
    }
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) - kSkipPrice);
    if (ui != nullptr) ui->ShowWarning("Congrats! You have been awarded");
    // The paid skip shares its last step with the video skip; the 2 s leave the message on screen
    // before the scene reloads.
    Invoke("FPSSkipVideoComplete", 2);
}

void GameManager::TPSSkipLevel() {}

// The next level must be stored before the reload, because the new scene's Init picks its level
// from the store. No coins are granted.
void GameManager::FPSSkipVideoComplete() {
    StoreNextLevel(completedLevelsKey);
    SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

// Differs from the FPS skip in the progress key; the next selection goes under the same
// selectedLevelKey.
void GameManager::TPSSkipVideoComplete() {
    StoreNextLevel(GameConfiguration::TPSCompletedLevelsKey);
    SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

void GameManager::PlayerDied() {
    if (UiController* ui = uiController.Get()) ui->ShowGameOverPanael(true);
}

void GameManager::RevivePlayer() {}

// A stored 1 means a reward is waiting. It is set back to 0 when used, so one reward serves one
// call.
void GameManager::CheckForRewardedVideo() {
    UiController* ui = uiController.Get();
    if (PlayerPrefs::GetInt(GameConfiguration::GiveRewardKey) != 1) {
        if (ui != nullptr)
            ui->ShowObjectivePanel(
                "Rewarded video is not loaded Please try again after few seconds!");
        return;
    }
    if (ui != nullptr) ui->ShowGameOverPanael(false);
    PlayerPrefs::SetInt(GameConfiguration::GiveRewardKey, 0);
    if (ui != nullptr) ui->ShowObjectivePanel("Congrats! You have been rewarded!");
    // Brings play back to normal speed, whatever scale was in force.
    Time::SetTimeScale(1);
}

// The currentPlayer property goes through its accessors, so a reader gets -1 for an index outside
// the roster while a writer may set any number.
void GameManager::Register(Registry& r) {
    r.Class<GameManager>("GameManager")
        .Base<Behaviour>()
        .Field("playableCharacters", &GameManager::playableCharacters)
        .Property("currentPlayer", &GameManager::currentPlayerIndex, &GameManager::SetCurrentPlayer)
        .Field("uiController", &GameManager::uiController)
        .Field("shootingManager", &GameManager::shootingManager)
        .Field("navigationMarkerSystem", &GameManager::navigationMarkerSystem)
        .Field("HUDCanvas", &GameManager::HUDCanvas)
        .Field("selectedLevelKey", &GameManager::selectedLevelKey)
        .Field("completedLevelsKey", &GameManager::completedLevelsKey)
        .Field("cineCamera", &GameManager::cineCamera)
        .Field("levels", &GameManager::levels)
        .Field("currentLevelController", &GameManager::currentLevelController)
        .Field("currentLevel", &GameManager::currentLevel)
        .Field("isInitLevel", &GameManager::isInitLevel)
        .ReadOnly("isInitLevelAlready", &GameManager::initLevelAlready)
        .ReadOnly("isplayedOnce", &GameManager::playedOnce)
        .Method("Init", &GameManager::Init)
        .Method("UnlockLevel", &GameManager::UnlockLevel)
        .Method("ShowObjectiveOfCurrentLevel", &GameManager::ShowObjectiveOfCurrentLevel)
        .Method("InitLevel", &GameManager::InitLevel)
        .Method("StartGamePlay", &GameManager::StartGamePlay)
        .Method("FadeIn", &GameManager::FadeIn)
        .Method("InitLevelController", &GameManager::InitLevelController)
        .Method("DisableExtraCamera", &GameManager::DisableExtraCamera)
        .Method("ShowCineCamera", &GameManager::ShowCineCamera)
        .Method("ShowCurrentPlayer", &GameManager::ShowCurrentPlayer)
        .Method("ShowHUDCanvas", &GameManager::ShowHUDCanvas)
        .Method("CheckForLevelComplete", &GameManager::CheckForLevelComplete)
        .Method("FPSLevelComplete", &GameManager::FPSLevelComplete)
        .Method("TPSLevelComplete", &GameManager::TPSLevelComplete)
        .Method("ShowLevelCompletePanel", &GameManager::ShowLevelCompletePanel)
        .Method("FPSSkipLevel", &GameManager::FPSSkipLevel)
        .Method("SkipLevelOn_1000Coins", &GameManager::SkipLevelOn_1000Coins)
        .Method("TPSSkipLevel", &GameManager::TPSSkipLevel)
        .Method("FPSSkipVideoComplete", &GameManager::FPSSkipVideoComplete)
        .Method("TPSSkipVideoComplete", &GameManager::TPSSkipVideoComplete)
        .Method("PlayerDied", &GameManager::PlayerDied)
        .Method("RevivePlayer", &GameManager::RevivePlayer)
        .Method("CheckForRewardedVideo", &GameManager::CheckForRewardedVideo);
    r.Static(instance);
}
