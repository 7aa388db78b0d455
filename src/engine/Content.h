#pragma once
// The content folder: the build's scene list, the settings, scenes and templates loaded from
// JSON, and the assets they name.
//
//   build.json        {"scenes": ["Splash", "-MainMenu", ...]}; position 0 is the first scene
//   settings.json     optional; any JSON object, handed out as a Value
//   scenes/NAME.json  {"scene": "NAME", "objects": [OBJECT, ...]}
//   templates/NAME.json  one OBJECT (the template's root with its tree)
//   audio/ sprites/ meshes/ timelines/  assets by name (see engine/content/AssetStore.h)
//
// OBJECT is
//   {"name": "Panel", "tag": "Untagged", "active": true, "position": [x, y, z],
//    "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z], "survivesLoad": false,
//    "components": [{"type": "Text", "text": "Hello", ...}, ...], "children": [OBJECT, ...]}
// with only "name" required; or a template entry
//   {"template": "hud", "name": "Canvas", "active": true, "tag": ..., "position": ...,
//    "rotation": ..., "scale": ..., "survivesLoad": ..., "overrides": {...}}
// which builds templates/hud.json in its place; the entry's own keys set the instance root's
// name, activation, tag and transform. "overrides" changes objects inside the instance, keyed by
// their path from the instance root ("Panel/OkBtn", "Item[1]"; "." is the root itself):
//   "overrides": {"Panel/OkBtn": {"active": false, "name": "Ok", "tag": "Player",
//                                 "position": [0, 1, 0], "Text": {"text": "Go"}},
//                 ".": {"Canvas": {"sortingOrder": 2}}}
// A component type as a key ("Text", or "Text[1]" for the second one) lists fields read after
// the template's own values. "children" (OBJECTs) and "components" add to the object after its
// own, on the root too: {".": {"children": [...]}, "Body": {"components": [...]}}; their paths
// are tried from the instance's root first. The root's name, activation, tag and transform are
// set on the entry itself, not under ".".
//
// A reference is a path from the scene root ("/Canvas/Panel/OkBtn", "[i]" picks the i-th of
// same-named siblings), "/Path#Type" for a component of that type, or null. Inside a template a
// path is tried from the template's root first ("/" is the root itself), then from the scene
// root. Templates that stand alone (instantiated by code, checked by CheckAll) resolve their
// own paths; references to scene objects belong in the overrides of the scene's entry.
//
// Building a document creates all of its objects first, then reads every component's fields
// (so a reference can name an object anywhere in the scene, or one that survived an earlier
// load), then brings each new root to life in document order. Any fault and nothing of the
// document stays: every fault of the file is reported with its place.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.h"
#include "platform/Value.h"

class GameObject;
class World;

struct ContentError {
    std::string file;   // relative to the content folder
    std::string place;  // JSON path inside the file, e.g. objects[2].components[0].speed
    std::string message;
    std::string ToString() const;  // "file: place: message" (no place: "file: message")
};

class ContentLibrary {
public:
    // An empty folder name gives a library with no scenes (objects built in code).
    explicit ContentLibrary(std::string folder);
    ~ContentLibrary();

    const std::string& folder() const { return folder_; }
    const std::vector<std::string>& buildScenes() const { return scenes_; }
    int BuildIndex(std::string_view scene) const;  // -1 when not in the build
    // Faults of build.json and settings.json, found when the library was opened.
    const std::vector<ContentError>& setupErrors() const { return setupErrors_; }
    // settings.json as read; an empty object when the folder has none (or it is faulty).
    const Value& settings() const { return settings_; }

    // Builds the scene into the world and brings it to life; on any fault nothing of it stays
    // and the faults are returned. Objects of earlier scenes are left as they are.
    std::vector<ContentError> LoadScene(World& world, std::string_view scene);
    // Builds from JSON text, for tests; `file` names it in faults. The "scene" key may be any
    // name.
    std::vector<ContentError> LoadSceneText(World& world, std::string_view text,
                                            std::string_view file);
    // A new instance of the template under `parent`, alive; nullptr (faults logged as errors)
    // when the template is missing or faulty. Parsed templates are kept for the next call.
    GameObject* Instantiate(World& world, const Template& source, GameObject* parent);
    // A copy of a live tree under `parent`, alive; references into the original tree point at
    // the copies, others stay (see engine/content/ObjectCloner.h).
    GameObject* Clone(World& world, const GameObject& original, GameObject* parent);
    // An asset by name (file, built-in mesh or declared inline earlier); null when none, and
    // then `why`, when given, says so as a content file's fault would.
    std::shared_ptr<const void> FindAsset(AssetKind kind, std::string_view name,
                                          std::string* why = nullptr) const;

    // Every fault of the folder: build.json and settings.json, a listed scene without a file,
    // the build's scenes loaded in build order into one scratch world (objects that survive a
    // load stay for the next, as in play), every other scene file and every template built on
    // its own in a scratch world. Scratch worlds, like every new world, reset the process
    // statics. Each fault once.
    std::vector<ContentError> CheckAll();

private:
    struct Impl;
    std::string folder_;
    std::vector<std::string> scenes_;
    std::vector<ContentError> setupErrors_;
    Value settings_ = Value::Members{};
    std::unique_ptr<Impl> impl_;
};
