#pragma once
// The buttons a scene marks `back`, the ones Escape and the pad's B or Start press, checked over
// every object of a loaded scene, shown or not:
//   - a back button sits on a screen canvas (none elsewhere is ever laid out for the keys);
//   - a surface (the nearest image or canvas a button is drawn on) has at most one, since the
//     keys would press whichever happened to be drawn last;
//   - a button that does nothing but close a panel it sits on (every call the scene binds to its
//     click hides that panel) is how a person leaves: the surface it is drawn on holds a back
//     button (usually that one), or Escape leaves the panel open.

#include <string>
#include <vector>

class World;

// Each fault as "PATH: what is wrong".
std::vector<std::string> CheckBackButtons(const World& world);
