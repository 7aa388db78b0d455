/*
 * Wires the button on its own object to a handler that looks up the address at each press.
 */
#include "services/MoreGames.h"

#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/UI.h"

void MoreGames::Start() {
    // An object without a Button is left unwired, though More_Games stays callable through the
    // registry.
    if (Button* button = GetComponent<Button>())
        button->onClick.AddListener([self = Ref<MoreGames>(this)] {
            if (MoreGames* m = self.Get()) m->More_Games();
        });
}

void MoreGames::More_Games() {
    Platform::links().OpenURL(Platform::device().Setting("developerPageAddress"));
}

void MoreGames::Register(Registry& r) {
    r.Class<MoreGames>("MoreGames").Base<Behaviour>().Method("More_Games", &MoreGames::More_Games);
}
