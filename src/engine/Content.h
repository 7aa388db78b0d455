#pragma once
// The content folder: the build's scene list, scenes and templates loaded from JSON, and the
// assets they name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.h"

class GameObject;
class World;

struct ContentError {
    std::string file;   // relative to the content folder
    std::string place;  // JSON path inside the file, e.g. objects[2].components[0].speed
    std::string message;
    std::string ToString() const;  // "file: place: message"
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

    // Builds the scene into the world and brings it to life; on any fault nothing of it stays
    // and the faults are returned.
    std::vector<ContentError> LoadScene(World& world, std::string_view scene);
    // Builds from JSON text, for tests; `file` names it in faults.
    std::vector<ContentError> LoadSceneText(World& world, std::string_view text,
                                            std::string_view file);
    GameObject* Instantiate(World& world, const Template& source, GameObject* parent);
    GameObject* Clone(World& world, const GameObject& original, GameObject* parent);
    std::shared_ptr<const void> FindAsset(AssetKind kind, std::string_view name) const;

    // Every fault of every scene and template of the folder.
    std::vector<ContentError> CheckAll();

private:
    struct Impl;
    std::string folder_;
    std::vector<std::string> scenes_;
    std::vector<ContentError> setupErrors_;
    std::unique_ptr<Impl> impl_;
};
