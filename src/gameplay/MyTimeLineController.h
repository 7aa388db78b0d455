#pragma once
// A cutscene: hides the player, switches on the scene's camera brain (unless the cutscene
// brings its own camera), plays for the timeline's duration in scaled time, may be skipped,
// and then hands control back to the level flow:
//
//   intro cutscene      (level not yet initialised) initialises the level
//   final cutscene      shows the completion panel 1 s later
//   objective cutscene  starts play on the objective, switching the character if it asks
//
// The controller sits on `cutScene` or below it, so ending the cutscene also disables it.

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/UI.h"

class Registry;

class MyTimeLineController : public Behaviour {
public:
    Ref<GameObject> cutScene;
    // Its duration is the cutscene's length.
    Asset<TimelineAsset> timeline;
    Ref<Button> skipBtn;
    bool isFinalCutscene = false;
    bool showObjectiveStringInStart = false;
    bool hasOwnCameraBrain = false;
    Event OnTimelineStart;
    Event OnTimelineEnd;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void PlayTimeLineScene();
    Routine Calculatetimer();
    // Ends the cutscene at once, as its natural end would.
    void OnSkipBtnClick();
    void ShowGameComplete();

    static void Register(Registry& r);

private:
    double duration() const;
    void EndCutscene();

    double currentTimer = 0;
    bool started_ = false;
    // A cutscene hands control back once, whether it ran out, was skipped or was cut short.
    bool ended_ = false;
};
