/*
 * Plays one cutscene and returns control exactly once. Start hides the player, sets up the cameras
 * and starts Calculatetimer, which waits out the timeline and then lifts currentTimer to the
 * duration; the next Update sees this and calls EndCutscene, as the skip button does directly.
 * EndCutscene picks the follow-up from GameManager's isInitLevel, the final flag and the level's
 * current objective. The started_ and ended_ flags tie these paths to OnDisable.
 */
#include "gameplay/MyTimeLineController.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/ObjecttiveController.h"
#include "platform/Log.h"
#include "platform/Registry.h"

void MyTimeLineController::OnEnable() {
    OnTimelineStart.Invoke();
}

void MyTimeLineController::OnDisable() {
    // However the cutscene stopped (its object or level deactivated, or its own end), it is
    // over: a later skip must not hand control back a second time.
    if (started_) ended_ = true;
    OnTimelineEnd.Invoke();
    if (GameManager* gm = GameManager::instance.Get()) gm->ShowCineCamera(false);
}

void MyTimeLineController::Start() {
    // A disable before this point leaves ended_ false, so a cutscene switched off before it began
    // can still play and hand over later.
    started_ = true;
    if (GameManager* gm = GameManager::instance.Get()) {
        // During the intro isInitLevel is still false and the text is left to
        // LevelController::Init, which shows it when it opens an objective without a cutscene.
        if (showObjectiveStringInStart && gm->isInitLevel)
            if (LevelController* level = gm->currentLevelController.Get())
                level->ShowEachObjectiveText();
        gm->ShowCurrentPlayer(false);
        if (!hasOwnCameraBrain) gm->ShowCineCamera(true);
        gm->DisableExtraCamera();
    }
    if (!timeline)
        Debug::LogWarning("MyTimeLineController '" + gameObject().name() +
                          "': no timeline; the cutscene ends at once");
    PlayTimeLineScene();
    if (Button* button = skipBtn.Get())
        button->onClick.AddListener([self = Ref<MyTimeLineController>(this)] {
            // The listener holds a Ref rather than a bare pointer, so a click arriving after the
            // controller is gone does nothing.
            if (MyTimeLineController* controller = self.Get()) controller->OnSkipBtnClick();
        });
}

// currentTimer does not count frames: for a 12 s timeline it stays 0, jumps to 12 after the wait,
// and only then passes this test. With no timeline the duration is 0, so 0 >= 0 ends the cutscene
// at the first Update.
void MyTimeLineController::Update() {
    if (currentTimer >= duration()) EndCutscene();
}

double MyTimeLineController::duration() const {
    return timeline ? timeline->duration : 0;
}

void MyTimeLineController::PlayTimeLineScene() {
    if (GameManager* gm = GameManager::instance.Get())
        if (LevelController* level = gm->currentLevelController.Get())
            level->isTimelinePlaying = true;
    if (GameObject* scene = cutScene.Get()) scene->SetActive(true);
    StartRoutine("Calculatetimer");
}

Routine MyTimeLineController::Calculatetimer() {
    currentTimer = 0;
    co_await WaitForSeconds(duration());
    currentTimer = duration();
    StopAllRoutines();
}

void MyTimeLineController::OnSkipBtnClick() {
    EndCutscene();
}

void MyTimeLineController::EndCutscene() {
    if (ended_) return;
    // Set before anything is switched off, so the Updates and clicks that follow return at the
    // guard above.
    ended_ = true;
    GameManager* gm = GameManager::instance.Get();
    LevelController* level = gm != nullptr ? gm->currentLevelController.Get() : nullptr;

    if (GameObject* scene = cutScene.Get()) scene->SetActive(false);
    currentTimer = 0;
    if (level != nullptr) level->isTimelinePlaying = false;
    if (gm == nullptr) return;

    // Tested before isFinalCutscene, so the first cutscene to end is treated as the intro whatever
    // its flags. isInitLevel is set before Init because Init may open an objective with its own
    // cutscene, which would otherwise initialise the level again.
    if (!gm->isInitLevel) {
        gm->isInitLevel = true;
        if (level != nullptr) level->Init();
        return;
    }
    if (isFinalCutscene) {
        Invoke("ShowGameComplete", 1);
        return;
    }
    ObjecttiveController* objective =
        level != nullptr ? level->currentObjectiveController.Get() : nullptr;
    // The character switch follows 0.5 s after ActivateNewController, and this path does not open
    // the objective text.
    if (objective != nullptr && objective->ChangerPlayerController) {
        objective->ActivateNewController();
        gm->StartGamePlay(nullptr);
        return;
    }
    gm->StartGamePlay(nullptr);
    if (level != nullptr) level->ShowEachObjectiveText();
}

void MyTimeLineController::ShowGameComplete() {
    if (GameManager* gm = GameManager::instance.Get()) gm->ShowLevelCompletePanel();
}

void MyTimeLineController::Register(Registry& r) {
    r.Class<MyTimeLineController>("MyTimeLineController")
        .Base<Behaviour>()
        .Field("cutScene", &MyTimeLineController::cutScene)
        .Field("timeline", &MyTimeLineController::timeline)
        .Field("skipBtn", &MyTimeLineController::skipBtn)
        .Field("isFinalCutscene", &MyTimeLineController::isFinalCutscene)
        .Field("showObjectiveStringInStart", &MyTimeLineController::showObjectiveStringInStart)
        .Field("hasOwnCameraBrain", &MyTimeLineController::hasOwnCameraBrain)
        .Field("OnTimelineStart", &MyTimeLineController::OnTimelineStart)
        .Field("OnTimelineEnd", &MyTimeLineController::OnTimelineEnd)
        .Method("PlayTimeLineScene", &MyTimeLineController::PlayTimeLineScene)
        .Method("Calculatetimer", &MyTimeLineController::Calculatetimer)
        .Method("OnSkipBtnClick", &MyTimeLineController::OnSkipBtnClick)
        .Method("ShowGameComplete", &MyTimeLineController::ShowGameComplete);
}
