#pragma once
// What a person meets on the screen canvases of a loaded scene, checked with the window's own
// layout and text breaks at each canvas's reference resolution:
//   - a widget without a RectTransform of its own where nothing else places it: one the
//     fallback grid flows, or one stretched over its whole canvas or container (a label or an
//     icon filling the widget it belongs to is fine);
//   - a raycast target covering the whole screen, holding no button of its own, above a button
//     of the scene as it first shows (it would take every click meant for that button);
//   - a text that does not fit its rectangle as the window breaks it into lines.

#include <string>
#include <vector>

class TextMeasure;
class World;

struct LayoutReport {
    std::vector<std::string> faults;  // "PATH: what is wrong"
    int gridWidgets = 0;              // widgets without a RectTransform of their own
};

// `strict` (shipped content): widgets without a RectTransform are faults; otherwise they are
// only counted.
LayoutReport CheckLayout(World& world, const TextMeasure& measure, bool strict);
