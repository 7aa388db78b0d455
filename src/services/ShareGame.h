#pragma once
// The share button: hands the game's name and its store address to the share sheet. Presses
// while a share is being prepared (until the end of that frame) are ignored.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

class Registry;

class ShareGame : public Behaviour {
public:
    // The first share button created; nothing reads it.
    static inline Ref<ShareGame> instance;

    std::string AppLinkURL;

    void Awake() override;
    void Start() override;

    void shareImage();
    Routine ShareScreenshot();

    static void Register(Registry& r);

private:
    bool processing() const { return isProcessing; }

    bool isProcessing = false;
    std::string shareText;
    std::string gameLink = "Download the game on play store at \n ";
};
