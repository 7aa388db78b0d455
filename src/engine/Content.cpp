/*
 * Opens a content folder, then builds its scenes and templates into a World and reports faults as
 * lists of ContentError. The constructor reads build.json and settings.json once and keeps their
 * faults; LoadScene, LoadSceneText and Instantiate each run a new SceneBuilder over the asset
 * store and template cache held in Impl. Loading a scene does not remove earlier objects, so a
 * caller that changes scenes clears them first, as CheckAll does between the build's scenes.
 * CheckAll does its building in scratch worlds, then drops repeated faults.
 */
#include "engine/Content.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/World.h"
#include "engine/content/AssetStore.h"
#include "engine/content/DocumentCache.h"
#include "engine/content/FileContext.h"
#include "engine/content/JsonReader.h"
#include "engine/content/ObjectCloner.h"
#include "engine/content/SceneBuilder.h"
#include "platform/detail/ContentReading.h"

namespace fs = std::filesystem;

namespace {

// Scene names become file names: no folders, no way out of scenes/.
const char* SceneNameFault(std::string_view name) {
    // Null means the name is usable, so a caller can test the result and keep the message in one
    // if statement.
    if (name.empty()) return "a scene name cannot be empty";
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return "a scene name cannot contain '/' or '\\'";
    if (name == "." || name == "..") return "a scene name cannot be '.' or '..'";
    return nullptr;
}

// Names are relative to dir, with '/' between folders and without the extension: ui/hud.json under
// dir gives "ui/hud". A missing folder gives an empty list.
std::vector<std::string> JsonFilesUnder(const fs::path& dir, bool recursive) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    auto add = [&](const fs::directory_entry& e) {
        std::error_code fileEc;
        if (!e.is_regular_file(fileEc) || e.path().extension() != ".json") return;
        fs::path relative = e.path().lexically_relative(dir);
        names.push_back((relative.parent_path() / relative.stem()).generic_string());
    };
    if (recursive) {
        // The error_code forms do not throw: a folder that cannot be read ends the walk, and the
        // names found so far are kept.
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            add(*it);
    } else {
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    }
    // Directory iteration has no set order; sorting keeps the order of CheckAll's faults the same
    // from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// {"scenes": [...]}: each good, new name in order, and where it stands in the file.
void ReadBuildList(const ContentDocument& build, std::vector<ContentError>& faults,
                   std::vector<std::string>& scenes, std::vector<int>& positions) {
    FileContext ctx(build.file, faults);
    MemberReader r(build.root, "the build's scene list", ctx);
    const Value* list = r.Required("scenes", "an array of scene names");
    r.Close();
    if (!list) return;
    PlaceScope at(ctx, "scenes");
    if (!list->IsArray())
        ctx.Error(std::string("expected an array of scene names, found ") + list->KindName());
    // The array test is repeated here because the fault above does not return; any other kind of
    // value skips the loop.
    for (size_t i = 0; list->IsArray() && i < list->AsArray().size(); ++i) {
        const Value& entry = list->AsArray()[i];
        PlaceScope item(ctx, "[" + std::to_string(i) + "]");
        auto first = entry.IsString() ? std::find(scenes.begin(), scenes.end(), entry.AsString())
                                      : scenes.end();
        if (!entry.IsString()) {
            ctx.Error(std::string("expected a scene name, found ") + entry.KindName());
        } else if (const char* fault = SceneNameFault(entry.AsString())) {
            ctx.Error(fault);
        } else if (first != scenes.end()) {
            // The position comes from positions, not from the index in scenes, since rejected
            // entries leave gaps. With [7, "A", "A"], "A" is scenes[0] but positions[0] is 1, so
            // the fault on the third entry says "first at scenes[1]".
            ctx.Error("the scene '" + std::string(entry.AsString()) +
                      "' is listed twice (first at scenes[" +
                      std::to_string(positions[size_t(first - scenes.begin())]) + "])");
        } else {
            scenes.emplace_back(entry.AsString());
            positions.push_back(int(i));
        }
    }
}

// Faults are equal when their printed text is equal; the first of each stays, in its old order.
// The text is taken before the fault is moved from.
void KeepUnique(std::vector<ContentError>& faults) {
    std::set<std::string> seen;
    std::vector<ContentError> unique;
    for (ContentError& f : faults)
        if (seen.insert(f.ToString()).second) unique.push_back(std::move(f));
    faults = std::move(unique);
}

}  // namespace

struct ContentLibrary::Impl {
    explicit Impl(const std::string& folder) : assets(folder), templates(folder) {}

    std::vector<ContentError> Build(World& world, const ContentDocument& doc,
                                    std::string_view expectedName) {
        SceneBuilder builder(world, assets, templates);
        // The document's own faults go in first, and Finish runs even when the document is
        // unusable, so they are returned although no scene was added.
        builder.AddFaults(doc.faults);
        if (doc.usable) builder.AddScene(doc, expectedName);
        return builder.Finish();
    }

    GameObject* BuildTemplate(World& world, std::string_view name, GameObject* parent,
                              std::vector<ContentError>& faults) {
        SceneBuilder builder(world, assets, templates);
        GameObject* root = builder.AddTemplate(name, parent);
        faults = builder.Finish();
        // The root counts only once Finish reports no faults, because a faulty build leaves none
        // of its objects behind and the pointer must not be handed out.
        return faults.empty() ? root : nullptr;
    }

    AssetStore assets;
    TemplateCache templates;
    // Runs parallel to scenes_: ReadBuildList fills both together, and CheckAll reads both with
    // one index.
    std::vector<int> buildPositions;  // where each good build entry stands in build.json
};

std::string ContentError::ToString() const {
    std::string s = file;
    // Empty parts bring no separator: file "build.json", no place and message "missing" give
    // "build.json: missing", and a message alone stands without a colon.
    for (const std::string* part : {&place, &message})
        if (!part->empty()) s += (s.empty() ? "" : ": ") + *part;
    return Printable(s);
}

ContentLibrary::ContentLibrary(std::string folder)
    : folder_(std::move(folder)), impl_(std::make_unique<Impl>(folder_)) {
    if (folder_.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        setupErrors_.push_back({folder_, {}, "the content folder does not exist"});
        return;
    }

    // The shared_ptr must outlive the reference below, as it keeps the document alive while it is
    // read.
    std::shared_ptr<const ContentDocument> buildDoc = LoadDocument(folder_, "build.json");
    const ContentDocument& build = *buildDoc;
    if (!build.exists) {
        setupErrors_.push_back({"build.json",
                                {},
                                "missing: a content folder lists its scenes in build.json "
                                "({\"scenes\": [\"First\", ...]})"});
    } else {
        // Faults and usability are separate: a document can have faults and still have its scene
        // list read.
        setupErrors_.insert(setupErrors_.end(), build.faults.begin(), build.faults.end());
        if (build.usable) ReadBuildList(build, setupErrors_, scenes_, impl_->buildPositions);
    }

    std::shared_ptr<const ContentDocument> settingsDoc = LoadDocument(folder_, "settings.json");
    const ContentDocument& settings = *settingsDoc;
    // Unlike build.json, a missing settings file is no fault. Settings are taken only from a
    // faultless object; otherwise settings_ keeps its empty object.
    if (settings.exists) {
        setupErrors_.insert(setupErrors_.end(), settings.faults.begin(), settings.faults.end());
        if (settings.usable && !settings.root.IsObject())
            setupErrors_.push_back(
                {settings.file,
                 {},
                 std::string("expected an object of settings, found ") + settings.root.KindName()});
        else if (settings.usable && settings.faults.empty())
            settings_ = settings.root;
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
ContentLibrary::~ContentLibrary() = default;

// Counts good entries only, so it can differ from the place in build.json: for [7, "Menu"], "Menu"
// has index 0.
int ContentLibrary::BuildIndex(std::string_view scene) const {
    auto it = std::find(scenes_.begin(), scenes_.end(), scene);
    return it == scenes_.end() ? -1 : int(it - scenes_.begin());
}

std::vector<ContentError> ContentLibrary::LoadScene(World& world, std::string_view scene) {
    const std::string name(scene);
    if (folder_.empty())
        return {{{}, {}, "the scene '" + name + "' cannot be loaded: there is no content folder"}};
    // The name is checked before it becomes part of a path; the fault names only the folder, as
    // there is no valid file name to give.
    if (const char* fault = SceneNameFault(name)) return {{"scenes/", {}, fault}};
    const std::string file = "scenes/" + name + ".json";
    std::shared_ptr<const ContentDocument> doc = LoadDocument(folder_, file);
    if (!doc->exists) return {{file, {}, "missing: there is no file for the scene '" + name + "'"}};
    return impl_->Build(world, *doc, name);
}

std::vector<ContentError> ContentLibrary::LoadSceneText(World& world, std::string_view text,
                                                        std::string_view file) {
    // The temporary document lives until the end of this statement, so it covers the whole build.
    return impl_->Build(world, *ParseDocumentOver(std::string(file), text), {});
}

GameObject* ContentLibrary::Instantiate(World& world, const Template& source, GameObject* parent) {
    std::vector<ContentError> faults;
    GameObject* root = impl_->BuildTemplate(world, source.name, parent, faults);
    // Faults are not returned to the caller, who sees only nullptr; the log carries the details.
    for (const ContentError& f : faults)
        world.Log(LogLevel::Error, "Instantiate '" + source.name + "': " + f.ToString());
    return root;
}

GameObject* ContentLibrary::Clone(World& world, const GameObject& original, GameObject* parent) {
    return CloneTree(world, original, parent, impl_->assets);
}

std::shared_ptr<const void> ContentLibrary::FindAsset(AssetKind kind, std::string_view name,
                                                      std::string* why) const {
    // Faults gathered by the search are dropped here; the caller learns the reason only through
    // why.
    std::vector<ContentError> ignored;
    return impl_->assets.Find(kind, name, ignored, why);
}

std::vector<ContentError> ContentLibrary::CheckAll() {
    std::vector<ContentError> all = setupErrors_;
    if (folder_.empty() || !fs::is_directory(folder_)) return all;
    const fs::path root(folder_);

    std::vector<std::string> scenes;
    for (size_t i = 0; i < scenes_.size(); ++i) {
        std::error_code ec;
        // A listed scene without a file is reported at its build.json entry and left out of
        // scenes, so the loading below does not report it a second time.
        if (fs::is_regular_file(root / "scenes" / (scenes_[i] + ".json"), ec))
            scenes.push_back(scenes_[i]);
        else
            all.push_back({"build.json", "scenes[" + std::to_string(impl_->buildPositions[i]) + "]",
                           "there is no file scenes/" + scenes_[i] + ".json for the scene '" +
                               scenes_[i] + "'"});
    }
    WorldOptions options;
    options.contentDir = folder_;
    {
        // The build's scenes load one after another in one world, as they do in play, so a
        // scene may name objects that survive from an earlier one.
        World scratch(options);
        for (const std::string& name : scenes) {
            // The roots are copied first, so destroying one cannot disturb the loop.
            std::vector<GameObject*> roots = scratch.roots();
            for (GameObject* r : roots)
                if (!r->survivesLoad()) scratch.DestroyNow(*r);
            std::vector<ContentError> faults = scratch.content().LoadScene(scratch, name);
            all.insert(all.end(), faults.begin(), faults.end());
        }
    }
    // Not recursive, since a scene name cannot contain '/'. Scenes of the build were handled
    // above; each remaining one gets a fresh world, so it cannot lean on another scene's objects.
    for (const std::string& name : JsonFilesUnder(root / "scenes", false)) {
        if (BuildIndex(name) >= 0) continue;
        World scratch(options);
        std::vector<ContentError> faults = scratch.content().LoadScene(scratch, name);
        all.insert(all.end(), faults.begin(), faults.end());
    }
    // Recursive, so templates in subfolders are checked under names such as "ui/hud".
    for (const std::string& name : JsonFilesUnder(root / "templates", true)) {
        World scratch(options);
        std::vector<ContentError> faults;
        scratch.content().impl_->BuildTemplate(scratch, name, nullptr, faults);
        all.insert(all.end(), faults.begin(), faults.end());
    }
    // One fault can turn up several times, for example when scenes share a faulty template.
    KeepUnique(all);
    return all;
}
