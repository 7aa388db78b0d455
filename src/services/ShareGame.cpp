/*
 * Builds the shared text once in Awake, then sends it from a routine that each accepted press
 * starts. isProcessing spans the routine's wait and turns further presses away until the text has
 * been handed over.
 */
#include "services/ShareGame.h"

#include <ctime>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

void ShareGame::Awake() {
    if (!instance) instance = this;
    DeviceService& device = Platform::device();
    shareText = device.productName() + "\n";
    // This appends to the introductory text already in gameLink, so running it twice would repeat
    // the address.
    gameLink += device.Setting("storeDetailsAddress") + device.applicationIdentifier();
}

void ShareGame::Start() {
    if (Button* button = GetComponent<Button>())
        button->onClick.AddListener([self = Ref<ShareGame>(this)] {
            if (ShareGame* s = self.Get()) s->shareImage();
        });
}

void ShareGame::shareImage() {
    Debug::Log("Share pressed");
    if (!isProcessing) StartRoutine("ShareScreenshot");
}

Routine ShareGame::ShareScreenshot() {
    Debug::Log("Preparing the share");
    isProcessing = true;
    co_await WaitForEndOfFrame();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp takes 17 characters and a terminator, which fits the 32-byte buffer. It only forms
    // a path for the log; what is shared is text.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    Debug::Log(Platform::device().persistentDataPath() + "/" + stamp + ".png");
    Platform::share().ShareText(shareText + gameLink, "");
    isProcessing = false;
}

void ShareGame::Register(Registry& r) {
    r.Class<ShareGame>("ShareGame")
        .Base<Behaviour>()
        .Field("AppLinkURL", &ShareGame::AppLinkURL)
        .ReadOnly("isProcessing", &ShareGame::processing)
        .Method("shareImage", &ShareGame::shareImage)
        .Method("ShareScreenshot", &ShareGame::ShareScreenshot);
    r.Static(instance);
}
