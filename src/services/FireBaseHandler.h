#pragma once
// Starts the analytics service once its dependencies check out and sends the game's named play
// events. Survives scene loads; the first handler wins and a later one removes its own object.
// The advertising facade forwards its analytics calls here.
//
// Event names are sent exactly as the service's dashboards expect them, blanks and spelling
// included: "levelstart_ level_3", "mode_slected_ 2".

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Services.h"

class Registry;

class FireBaseHandler : public Behaviour {
public:
    static inline Ref<FireBaseHandler> fbaseInstance;

    void Awake() override;
    void Start() override;

    void InitializeFirebase();

    void GameStartAnalytics();
    void LevelStart(int num);
    void LevelWinAnalytics(int num);
    void LevelFailAnalytics(int num);
    void modeselectionAnalytics(int num);
    void Onpausepressed(int num);
    void BackToHomeAnalytics(int num);

    static void Register(Registry& r);

private:
    // Called on the main thread once the check has finished.
    void OnDependenciesChecked(DependencyStatus status);
    bool initialized() const { return firebaseInitialized; }

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;
};

// The status's name, for log lines.
const char* DependencyStatusName(DependencyStatus status);
