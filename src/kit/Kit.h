#pragma once
// The control schemes and camera systems the game drives. They keep the state and move the
// transforms and bodies the way the real kits would, so game logic sees the same thing with or
// without a window; drawing what they produce is the window's job.
//
//   ThirdPersonMovement     walks a character's rigid body by the movement axes
//   FreeLookRig             rig -> pivot -> camera: follows a target, orbits by the look axes
//   WallClipProtector       keeps the rig's camera in front of walls
//   CarController           throttle, brake and reverse, steering and grip on a rigid body
//   CarCamera               chases a car from behind and above
//   FirstPersonRig          a first-person camera that walks the kit's body
//   VirtualCamera           a candidate camera pose that follows and looks at its targets
//   CameraBrain             puts a camera at the pose of the best live virtual camera
//   TimelinePlayer          plays a cutscene timeline: activation tracks and camera shots
//   PlayHud                 a canvas of the play HUD, switched off while a cutscene plays
//   NavigationMarker        a marker on a target object, and the system that measures them
//   ButtonKey, AxisButton   keys and controller buttons on the on-screen buttons; held
//                           on-screen buttons that drive an axis
//   FadeClip                the clip a fader's Animator plays: an image's alpha over time
//
// Input: the movement axes are "Horizontal" and "Vertical" (-1..1), the look axes "Mouse X" and
// "Mouse Y" (held values, turned into degrees per second by each component's look speed).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"

class Registry;

// --- Third person ----------------------------------------------------------------------------

// Each physics step sets the horizontal velocity of its object's rigid body from the movement
// axes, taken relative to the main camera's heading (world axes without a main camera), and
// turns the character to face where it goes. Vertical velocity is left to gravity. Does
// nothing while the body is kinematic or missing. An Animator on the object or below gets the
// float "Forward" (0..1, how hard the stick is pushed) and the bool "Moving".
class ThirdPersonMovement : public Behaviour {
public:
    float speed = 3;        // metres per second at full stick
    float turnSpeed = 540;  // degrees per second while turning to face the movement

    void FixedUpdate() override;

    static void Register(Registry& r);
};

// The free-look camera rig: this object is the rig, its first child the pivot and the pivot's
// first child carries the Camera. After all updates the rig moves toward the follow target's
// position and the look axes turn the rig (yaw) and the pivot (pitch, within the tilt limits).
class FreeLookRig : public Behaviour {
public:
    Ref<Transform> follow;
    float followSpeed = 10;  // how fast the rig closes in, per second; 0 or less snaps
    float lookSpeed = 180;   // degrees per second at full look axis
    float minTilt = -45;     // pivot pitch limits, degrees
    float maxTilt = 75;

    void SetFollow(Transform* target) { follow = target; }
    Transform* pivot() const;
    // The Camera on the pivot's first child; nullptr when the rig is not built that way.
    Camera* camera() const;

    void Awake() override;
    void LateUpdate() override;

    static void Register(Registry& r);

private:
    float LimitTilt(float degrees) const;
    float tilt_ = 0;  // the pivot's pitch, degrees
};

// On the camera object of a free-look rig. After all updates it casts a ray from the pivot (its
// parent) back toward where the camera rests and pulls the camera in front of whatever is hit.
// In the open the camera keeps at least `closestDistance` from the pivot (held out past its
// rest when that is further); a wall in the way wins, so the camera is never inside or behind
// one. Triggers, objects tagged "Player" and the rig's own objects are not walls.
class WallClipProtector : public Behaviour {
public:
    float closestDistance = 0.5f;
    float wallPadding = 0.1f;  // how far in front of a wall the camera stops

    // The camera's distance from the pivot as last placed.
    float currentDistance() const { return currentDistance_; }

    void Awake() override;
    void LateUpdate() override;

    static void Register(Registry& r);

private:
    Vector3 restDirection_{0, 0, -1};  // in the pivot's space
    float restDistance_ = 0;
    float currentDistance_ = 0;
};

// --- Car -------------------------------------------------------------------------------------

// Car handling on its object's rigid body, each physics step: throttle on "Vertical" > 0,
// braking and then reversing on "Vertical" < 0, steering on "Horizontal" with a turn rate that
// grows with speed (a parked car does not turn), rolling and air drag, and lateral grip so the
// car does not slide sideways for ever. Does nothing while disabled or kinematic; the roster
// switches the car on and off with `enabled`.
class CarController : public Behaviour {
public:
    float acceleration = 6;        // metres per second squared at full throttle
    float brakeDeceleration = 12;  // at full brake
    float maxSpeedKmh = 140;
    float maxReverseKmh = 30;
    float maxTurnRate = 70;        // degrees per second at full steering and speed
    float fullSteerSpeedKmh = 25;  // speed from which steering reaches its full turn rate
    float lateralGrip = 8;         // share of sideways speed removed per second
    float rollingDrag = 1.5f;      // metres per second squared while coasting
    float airDrag = 0.0015f;       // deceleration per squared metre-per-second of speed

    // Speed along the car's heading in km/h, negative when reversing.
    float speedKmh() const;

    void FixedUpdate() override;

    static void Register(Registry& r);
};

// Chases `playerCar` after all updates: behind it by `distance`, above it by `height`, looking
// at a point `lookHeight` above the car. It jumps to its place when it takes up a new car. A
// wall or building between that point and the camera pulls the camera in front of it, so a
// car parked by a house is not filmed from inside the house.
class CarCamera : public Behaviour {
public:
    Ref<CarController> playerCar;
    float distance = 6;
    float height = 2.5f;
    float lookHeight = 1;
    float followSpeed = 5;     // per second; 0 or less snaps
    float wallPadding = 0.2f;  // how far in front of a wall the camera stops

    void LateUpdate() override;

    static void Register(Registry& r);

private:
    Ref<CarController> chased_;
};

// --- First person ----------------------------------------------------------------------------

// On the first-person camera object. The kit's body is the first child of this object's parent:
// each physics step the movement axes walk it (its rigid body's velocity when it has a dynamic
// one, its transform when it has none, nothing while kinematic), relative to the camera's
// heading. After all updates the camera sits at the body's head, and the look axes turn the
// body (yaw) and the camera (pitch).
class FirstPersonRig : public Behaviour {
public:
    float speed = 4;
    float eyeHeight = 1.6f;  // above the body's origin
    float lookSpeed = 180;   // degrees per second at full look axis
    float maxPitch = 80;

    // The first child of this object's parent; nullptr when there is none.
    Transform* body() const;

    void FixedUpdate() override;
    void LateUpdate() override;

    static void Register(Registry& r);

private:
    float LimitPitch(float degrees) const;
    float yaw_ = 0;
    float pitch_ = 0;
    bool aimed_ = false;  // yaw_ taken from the camera
};

// --- Virtual cameras -------------------------------------------------------------------------

// A candidate camera pose: its own transform. After all updates it moves with `follow`, keeping
// the offset it had from the target when it took the target up, and turns to face `lookAt`.
// The live camera is chosen by a CameraBrain.
class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;

    // Priority plus whatever a timeline camera shot adds while it runs.
    int effectivePriority() const { return priority + shotBoost_; }
    // Raised by every activation; the brain prefers the latest among equals.
    long activationOrder() const { return activationOrder_; }
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    // Brings the pose up to date with the targets. Calling it twice in a frame is harmless.
    // Aiming at a target, it has read the pose it ends with and hands it back; else nothing.
    std::optional<Pose> UpdatePose();

    void OnEnable() override;
    void LateUpdate() override;

    static void Register(Registry& r);

private:
    friend class TimelinePlayer;
    int shotBoost_ = 0;
    long activationOrder_ = 0;
    Ref<Transform> followed_;
    Vector3 followOffset_{0, 0, 0};
    // The last look-at: from where, at what, and the rotation it left. The same again is no
    // work, which is most frames for a camera that holds a shot.
    bool aimed_ = false;
    Vector3 aimedFrom_{0, 0, 0}, aimedAt_{0, 0, 0};
    Quaternion aimedRotation_{1, 0, 0, 0};
};

// On the main camera object, or pointing at a camera with `outputCamera`. After all updates it
// puts the camera at the pose of the live virtual camera: the highest effective priority among
// the active and enabled ones, the latest activated among equals. With none live it leaves the
// camera alone.
class CameraBrain : public Behaviour {
public:
    Ref<Camera> outputCamera;  // empty: the Camera on this object

    // The virtual camera chosen at the last update; empty when none was live.
    Ref<VirtualCamera> activeCamera() const { return active_; }

    void LateUpdate() override;

    static void Register(Registry& r);

private:
    Ref<VirtualCamera> active_;
};

// --- Timelines -------------------------------------------------------------------------------

// Plays a TimelineAsset: `time()` runs on scaled time from 0 and playing stops at the asset's
// duration. With `playOnEnable` it plays each time it is enabled; disabling stops it.
//
// The asset's tracks, each an object with a "type":
//   {"type": "activation", "target": "/Path", "start": 0.5, "end": 2.0}
//       the target is active while start <= time < end and inactive otherwise; several tracks
//       on one target make it active when any of them covers the time
//   {"type": "camera", "camera": "/Path/ToVirtualCamera", "start": 0, "end": 3}
//       the named VirtualCamera outranks every other while start <= time < end
// Paths are resolved when playing starts, inactive objects included. A track that cannot be
// used (unknown type, missing or unresolved path, end before start) is a logged error and the
// rest play. When playing stops every target gets back the activeSelf it had before.
class TimelinePlayer : public Behaviour {
public:
    Asset<TimelineAsset> timeline;
    bool playOnEnable = true;

    // From the beginning; a logged error without a timeline.
    void Play();
    void Stop();
    double time() const { return time_; }
    bool isPlaying() const { return playing_; }
    double duration() const;
    // Some player on an active object is playing: a cutscene holds the screen.
    static bool AnyPlaying();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Register(Registry& r);

    // What a camera shot adds to a virtual camera's priority.
    static constexpr int kShotBoost = 1000;

private:
    struct ActivationTarget {
        Ref<GameObject> target;
        bool restore = false;
        std::vector<std::pair<double, double>> clips;
    };
    struct CameraShot {
        Ref<VirtualCamera> camera;
        double start = 0, end = 0;
        bool live = false;
    };
    void ReadTracks();
    void Apply();

    double time_ = 0;
    bool playing_ = false;
    std::vector<ActivationTarget> activations_;
    std::vector<CameraShot> shots_;
};

// Beside a Canvas of the play HUD (the controls, counters, cross-hair, action buttons): the
// canvas is switched off from the moment any TimelinePlayer starts playing until the last one
// stops, so nothing of play is drawn over a cutscene and none of its buttons can be clicked or
// pressed by their keys. It switches only the Canvas; what the game activates or deactivates
// under it stays as the game set it and shows when the cutscene is over.
class PlayHud : public Behaviour {
public:
    void OnEnable() override;
    // Gives the canvas back, so a PlayHud taken away never leaves its HUD hidden.
    void OnDisable() override;

    // Every PlayHud's canvas put as the timelines now playing require.
    static void FollowTimelines();

    static void Register(Registry& r);

private:
    void Show(bool shown);
};

// --- Screen fades ----------------------------------------------------------------------------

// On a full-screen Image that an Animator plays: each time the object is enabled the image's
// alpha starts at `from` and eases to `to` over `length` seconds of scaled time, at the playback
// speed of the Animator beside it (a speed of 2 plays it in half the time), then holds. So a
// fader switched on at a cut covers the cut and lets the new view show through, never sitting
// opaque for as long as it is on.
class FadeClip : public Behaviour {
public:
    float from = 1;
    float to = 0;
    float length = 2;

    // 0 when enabled, 1 once the clip has played through.
    float progress() const { return progress_; }

    void OnEnable() override;
    void Update() override;

    static void Register(Registry& r);

private:
    void Apply();
    float progress_ = 0;
};

// --- Keys on the on-screen buttons ----------------------------------------------------------

class Text;

// On an on-screen button: the virtual button `button` (the keys and controller buttons the
// window binds to that name, or the runner's `button`) presses it as the pointer would. When it
// goes down a Button here is clicked (if clickable) and PointerEvents here get their down; when
// it comes up, their up. Only while this object is active: a virtual button already held when
// the widget appears does not press it. `keyName` is what the player presses for it, filled in
// by the window from its bindings, and shows before the label's own text ("E Use"). A key
// that does not `press` only shows on the button: for a widget whose action already reads
// that virtual button itself, so one press never acts twice.
class ButtonKey : public Behaviour {
public:
    std::string button;
    std::string keyName;
    bool press = true;
    Ref<Text> label;  // empty: the first Text on this object or below

    void OnEnable() override;
    void Update() override;

    static void Register(Registry& r);

private:
    void ShowKey();
    bool held_ = false;
    bool pressing_ = false;  // the widget got its down from this key
    bool labelRead_ = false;
    std::string shownKey_;
    std::string labelText_;
};

// A held on-screen button that drives an input axis, as a stick would: Press holds `axis` at
// `value`, Release lets it go back to 0. Bound to the widget's pointer down and up.
class AxisButton : public Behaviour {
public:
    std::string axis;
    float value = 1;

    void Press();
    void Release();
    void OnDisable() override;

    static void Register(Registry& r);

private:
    bool pressed_ = false;
};

// --- Navigation markers ----------------------------------------------------------------------

// A marker on a thing the player may be sent to; the NavigationMarkerSystem measures it from
// the player. `label` names the thing: it shows over the target marker and, within the
// system's `labelRange`, as a name over the thing itself. A marker that does not `guide` only
// names its thing and is never the target.
class NavigationMarker : public Component {
public:
    std::string label;
    bool guides = true;
    float height = 1.2f;  // metres above the object's origin where the marker and name sit
    // Shown while this marker is the target and hidden otherwise (blinking outline, footprints).
    Ref<GameObject> highlight;

    // The point the marker shows, `height` above its object.
    Vector3 point() const;
    // Metres from the player to its object; 0 while there is no player.
    float distance() const { return distance_; }
    // Its point is in the player camera's view.
    bool onScreen() const { return onScreen_; }
    // Where the player camera sees it: 0..1 across and up while on screen.
    Vector2 viewportPosition() const { return viewport_; }

    static void Register(Registry& r);

private:
    friend class NavigationMarkerSystem;
    float distance_ = 0;
    bool onScreen_ = false;
    Vector2 viewport_{0, 0};
};

// After all updates measures every NavigationMarker on an active object: its distance from
// `playerController` and whether `playerCamera` sees it. Without a camera, or while a cutscene's
// TimelinePlayer plays, nothing is on screen.
//
// One marker at a time is the target the player is shown (the game picks it with SetTarget):
// while there is one and a camera sees the world, the screen shows it at `targetPosition`,
// over the target when it is in view, else held at the edge of the screen with an arrow
// pointing `targetArrow` towards it, with its distance in metres.
class NavigationMarkerSystem : public Behaviour {
public:
    Ref<Camera> playerCamera;
    Ref<Transform> playerController;
    float screenAspect = 16.0f / 9.0f;  // width over height of the view
    float labelRange = 4;               // metres within which things show their names
    float edgeInset = 0.06f;            // how far in from the screen's edge a held marker sits

    void SetPlayerCamera(Camera* cam) { playerCamera = cam; }
    void SwitchPlayer(Transform* player) { playerController = player; }
    // Empty: nothing is shown.
    void SetTarget(NavigationMarker* marker) { target_ = marker; }

    const Ref<NavigationMarker>& target() const { return target_; }
    // The target is drawn: there is one and a live camera to see it by.
    bool targetShown() const { return targetShown_; }
    // Where the target marker is drawn: 0..1 across and up, always inside the edge inset.
    Vector2 targetPosition() const { return targetPosition_; }
    bool targetOnScreen() const { return targetOnScreen_; }
    // Degrees of the edge arrow, counter-clockwise from pointing right; 0 while in view.
    float targetArrow() const { return targetArrow_; }
    float targetDistance() const { return targetDistance_; }

    void LateUpdate() override;

    static void Register(Registry& r);

private:
    void PlaceTarget(const Quaternion& toCamera, Vector3 camAt, float tanHalfFov);

    Ref<NavigationMarker> target_;
    bool targetShown_ = false;
    Vector2 targetPosition_{0.5f, 0.5f};
    bool targetOnScreen_ = false;
    float targetArrow_ = 0;
    float targetDistance_ = 0;
};
