/*
 * Swaps two sprites between green and white on a timer, with the first sprite's colour as the only
 * state.
 */
#include "world/FootStepHighlight.h"

#include "platform/Registry.h"
#include "platform/Rendering.h"

void FootStepHighlight::Start() {
    InvokeRepeating("colorChange", 0.5f, 0.5f);
}

void FootStepHighlight::colorChange() {
    if (!footimg || !footimg1) return;
    // Read before either colour is written, since both choices depend on it. If both start white,
    // the first turns green at 0.5 s and the second at 1 s.
    const bool firstIsGreen = footimg->color == Color::Green();
    footimg->color = firstIsGreen ? Color::White() : Color::Green();
    footimg1->color = firstIsGreen ? Color::Green() : Color::White();
}

void FootStepHighlight::Register(Registry& r) {
    r.Class<FootStepHighlight>("FootStepHighlight")
        .Base<Behaviour>()
        .Field("footimg", &FootStepHighlight::footimg)
        .Field("footimg1", &FootStepHighlight::footimg1)
        .Method("colorChange", &FootStepHighlight::colorChange);
}
