#pragma once
// The buttons a scene marks `back`, the ones Escape and the pad's B or Start press, checked over
// every object of a loaded scene, shown or not:
//   - a back button sits on a screen canvas (none elsewhere is ever laid out for the keys);
//   - a surface (the nearest image or canvas a button is drawn on) has at most one, since the
//     keys would press whichever happened to be drawn last;
//   - a button that does nothing but close a panel it sits on (every call the scene binds to its
//     click hides that panel) makes the panel one a person leaves: it holds a back button, or
//     Escape leaves it open.

#include <string>
#include <vector>

class World;

// Each fault as "PATH: what is wrong".
std::vector<std::string> CheckBackButtons(const World& world);
