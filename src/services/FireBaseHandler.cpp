/*
 * Checks the analytics dependencies, switches collection on when they are available, and turns
 * game moments into event names. Awake settles which handler stays, Start asks for the check, and
 * the answer comes back through a callback that leads to InitializeFirebase. The event methods
 * build a name from a level or mode number and hand it to the service, most of them through Send.
 */
#include "services/FireBaseHandler.h"

#include <string>

#include "platform/Log.h"
#include "platform/Registry.h"

namespace {
// 30 * 60 gives 1800 seconds, half an hour.
constexpr int kSessionTimeoutSeconds = 30 * 60;

// `logIt` affects only the local log; the event goes to the service either way.
void Send(const std::string& name, bool logIt) {
    Platform::analytics().LogEvent(name);
    if (logIt) Debug::Log(name);
}
}  // namespace

// Returns string literals, so the caller never frees them. The messaging code uses it too. The
// empty string after the switch covers a value outside the four cases, so the result is never
// null.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "";
}

void FireBaseHandler::Awake() {
    if (FireBaseHandler* first = fbaseInstance.Get(); first != nullptr && first != this) {
        Destroy(gameObject());
        return;
    }
    fbaseInstance = this;
    // Reached only by the handler that stays; a later copy has already returned above.
    DontDestroyOnLoad(gameObject());
}

void FireBaseHandler::Start() {
    // Keeps a rejected copy from asking for a second check and enabling collection again.
    if (fbaseInstance.Get() != this) return;
    Platform::analytics().CheckAndFixDependencies(
        [self = Ref<FireBaseHandler>(this)](DependencyStatus status) {
            // The answer may come after this object is gone, so the callback goes through a Ref
            // and does nothing then.
            if (FireBaseHandler* h = self.Get()) h->OnDependenciesChecked(status);
        });
}

void FireBaseHandler::OnDependenciesChecked(DependencyStatus status) {
    // Recorded before the test, so a failed status is kept as well. On failure collection is not
    // enabled here and firebaseInitialized stays false.
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        Debug::LogError(std::string("Could not resolve all analytics dependencies: ") +
                        DependencyStatusName(status));
        return;
    }
    InitializeFirebase();
}

void FireBaseHandler::InitializeFirebase() {
    Debug::Log("Enabling data collection.");
    Platform::analytics().SetCollectionEnabled(true);
    Platform::analytics().SetSessionTimeout(kSessionTimeoutSeconds);
    firebaseInitialized = true;
}

void FireBaseHandler::GameStartAnalytics() {
    Send("game_started", true);
}

void FireBaseHandler::LevelStart(int num) {
    Send("levelstart_ level_" + std::to_string(num), true);
}

void FireBaseHandler::LevelWinAnalytics(int num) {
    Send("levelwin_ level_" + std::to_string(num), true);
}

// Does not use Send because the logged text differs from the event: level 3 sends "levelfail_
// level_3" with a blank but logs "levelfail__level_3" with an underscore.
void FireBaseHandler::LevelFailAnalytics(int num) {
    Platform::analytics().LogEvent("levelfail_ level_" + std::to_string(num));
    Debug::Log("levelfail__level_" + std::to_string(num));
}

// The event names from here on are sent without a log line.
void FireBaseHandler::modeselectionAnalytics(int num) {
    Send("mode_slected_ " + std::to_string(num), false);
}

void FireBaseHandler::Onpausepressed(int num) {
    Send("pausepressed_ level_" + std::to_string(num), false);
}

void FireBaseHandler::BackToHomeAnalytics(int num) {
    Send("back_home_ level_" + std::to_string(num), false);
}

void FireBaseHandler::Register(Registry& r) {
    r.Class<FireBaseHandler>("FireBaseHandler")
        .Base<Behaviour>()
        .ReadOnly("firebaseInitialized", &FireBaseHandler::initialized)
        .Method("InitializeFirebase", &FireBaseHandler::InitializeFirebase)
        .Method("GameStartAnalytics", &FireBaseHandler::GameStartAnalytics)
        .Method("LevelStart", &FireBaseHandler::LevelStart)
        .Method("LevelWinAnalytics", &FireBaseHandler::LevelWinAnalytics)
        .Method("LevelFailAnalytics", &FireBaseHandler::LevelFailAnalytics)
        .Method("modeselectionAnalytics", &FireBaseHandler::modeselectionAnalytics)
        .Method("Onpausepressed", &FireBaseHandler::Onpausepressed)
        .Method("BackToHomeAnalytics", &FireBaseHandler::BackToHomeAnalytics);
    r.Static(fbaseInstance);
}
