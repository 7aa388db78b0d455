#pragma once
// Where a content reader is inside a document, and a reader for files that hold no scene
// objects (build.json, settings.json, asset sidecars, timelines).

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content.h"
#include "platform/Registry.h"
#include "platform/detail/ContentReading.h"

// Appends a key (".key", or [".."] for a key that would read as more than one step) or an
// index step ("[2]") to a place.
inline void AppendStep(std::string& place, std::string_view step) {
    if (!step.empty() && step.front() == '[') {
        place += step;
    } else if (step.empty() || std::any_of(step.begin(), step.end(), [](char c) {
                   return c == '.' || c == '[' || c == ']' || c == '"';
               })) {
        place += "[\"";
        place += step;
        place += "\"]";
    } else {
        place += '.';
        place += step;
    }
}

// The steps entered below some base place: "speed", "[2]", "target". Entering and leaving
// keep the steps' bare text in one buffer; the place is put together (dots, brackets) only
// when a fault is reported.
class PlaceSteps {
public:
    void Enter(std::string_view step) {
        marks_.push_back(text_.size());
        text_.append(step);
    }
    void Leave() {
        if (marks_.empty()) return;
        text_.resize(marks_.back());
        marks_.pop_back();
    }
    void Clear() {
        text_.clear();
        marks_.clear();
    }
    // `base` followed by the steps, without a leading dot.
    std::string After(std::string base) const {
        for (size_t i = 0; i < marks_.size(); ++i) {
            const size_t end = i + 1 < marks_.size() ? marks_[i + 1] : text_.size();
            AppendStep(base, std::string_view(text_).substr(marks_[i], end - marks_[i]));
        }
        if (!base.empty() && base.front() == '.') base.erase(0, 1);
        return base;
    }

private:
    std::string text_;
    std::vector<size_t> marks_;
};

// Reports faults of one file; scene paths and assets have no meaning there.
class FileContext final : public ReadContext {
public:
    FileContext(std::string file, std::vector<ContentError>& faults)
        : file_(std::move(file)), faults_(faults) {}

    GameObject* ResolveObject(std::string_view) override;
    Component* ResolveComponent(std::string_view, const TypeInfo&) override;
    std::shared_ptr<const void> ResolveAsset(AssetKind, const Value&) override;
    void Error(const std::string& message) override;
    void Enter(const std::string& step) override { steps_.Enter(step); }
    void Leave() override { steps_.Leave(); }

    const std::string& file() const { return file_; }
    size_t faultCount() const { return count_; }

private:
    std::string file_;
    std::vector<ContentError>& faults_;
    PlaceSteps steps_;
    size_t count_ = 0;
};

// The one reading of a component reference, for the loader and the runner alike: "PATH", or
// "PATH#Type" with the explicit type a kind of `type`. The object comes from
// ctx.ResolveObject; nullptr after reporting why through `ctx`.
Component* ResolveComponentPath(ReadContext& ctx, std::string_view path, const TypeInfo& type);
