/*
 * Forwards the button's press to the device service and publishes Open by name.
 */
#include "menus/OptionsMenu.h"

#include "platform/Registry.h"
#include "platform/Services.h"

void OptionsMenu::Open() {
    Platform::device().OpenOptions();
}

void OptionsMenu::Register(Registry& r) {
    r.Class<OptionsMenu>("OptionsMenu").Base<Behaviour>().Method("Open", &OptionsMenu::Open);
}
