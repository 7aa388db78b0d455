#include "menus/SpinnerPointer.h"

#include "menus/GiftSpinner.h"
#include "menus/SpinnerItem.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Registry.h"

// Logs each contact at debug level, then filters it down to wheel segments and hands the match to
// the spinner.
void SpinnerPointer::OnTriggerEnter2D(Collider2D& other) {
    GameObject& segment = other.gameObject();
    Debug::LogDebug("Pointer collide with : " + segment.name());
    // The tag alone is not enough: a tagged object without a SpinnerItem leaves the earlier
    // segment recorded.
    if (!segment.CompareTag(TargetTag) || segment.GetComponent<SpinnerItem>() == nullptr) return;
    if (GiftSpinner* spinner = Spinner.Get()) spinner->Item = &segment;
}

void SpinnerPointer::Register(Registry& r) {
    r.Class<SpinnerPointer>("SpinnerPointer")
        .Base<Behaviour>()
        .Field("Spinner", &SpinnerPointer::Spinner)
        .Field("TargetTag", &SpinnerPointer::TargetTag);
}
