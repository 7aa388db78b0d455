#pragma once
// What the autoplay bot sees of a running world: what a person in front of the window is
// shown, and nothing more. The buttons on the screen with their captions, the navigation
// markers, the words written in the scene, the view of the camera, the body that answers the
// sticks, the enemies still on their feet. Nothing here reads or writes the game's own state.

#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

class Camera;
class GameObject;
class Transform;
class UiLayout;
struct UiRect;

// A control on a screen canvas that a pointer at its centre reaches now: a Button (clicked) or
// a hold control with pointer events (pressed and released).
struct SeenButton {
    GameObject* object = nullptr;
    std::string caption;  // its label's text, or empty
    bool hold = false;
    Vector2 point{0, 0};  // where on the screen to put the pointer
};

struct SeenMarker {
    Vector3 position{0, 0, 0};
    std::string label;
};

// Words written in the world (a note on the fridge, the names things show within a few metres
// of the player), where they stand.
struct SeenWords {
    Vector3 position{0, 0, 0};
    std::string text;
};

// What the sticks drive right now.
enum class Driving { Nothing, Walker, Car, FirstPerson };

struct SeenBody {
    Driving driving = Driving::Nothing;
    Transform* body = nullptr;  // the walker, the car, or the first-person body
    Transform* view = nullptr;  // the first-person camera (its look); null otherwise
    float lookSpeed = 0;        // degrees per second at full look axis
};

// An enemy still on its feet: where its head and its chest are.
struct SeenEnemy {
    const void* who = nullptr;  // the same for the same enemy from frame to frame
    Vector3 head{0, 0, 0};
    Vector3 chest{0, 0, 0};
};

// Screen-canvas controls that a pointer reaches on `screen` laid out as `layout`, in document
// order: not covered, not off screen, not zero-sized.
std::vector<SeenButton> VisibleButtons(const UiLayout& layout, const UiRect& screen);
// The texts of the screen-canvas texts on active objects under `panel`.
std::vector<std::string> TextsUnder(const GameObject& panel);
// The one target the marker system shows (on screen or held at its edge), if any.
std::optional<SeenMarker> ShownTarget();
std::vector<SeenWords> WordsInTheScene();
SeenBody ControlledBody();
std::vector<SeenEnemy> StandingEnemies();

// Signed turn in degrees from `forward` to `to` about the vertical, positive to the right.
float YawTo(const Vector3& forward, const Vector3& to);
// Signed tilt in degrees from `forward` to `to`, positive upward.
float PitchTo(const Vector3& forward, const Vector3& to);
