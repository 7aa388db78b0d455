/*
 * Edits a copy of the player's settings: Open takes the copy, Draw lets the widgets change it, and
 * the key and button handlers fill in the binding the table is waiting for. Draw returns whether a
 * widget changed something in that frame, while `changed_` gathers these changes and the rebinds
 * until Close reports them. The name of the waiting action links the table to the handlers, and
 * choosing a key or a controller button to change cancels a wait for the other.
 */
#include "frontend/OptionsScreen.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "player/TextLines.h"

namespace {

// What the player reads for an action's name.
constexpr struct {
    const char* action;
    const char* label;
} kActionLabels[] = {
    {"Vertical+", "Forward"},  {"Vertical-", "Back"}, {"Horizontal-", "Left"},
    {"Horizontal+", "Right"},  {"Submit", "Press"},   {"Cancel", "Back / pause"},
    {"UiNext", "Next button"}, {"Fire1", "Fire"},     {"Reload", "Reload"},
    {"Jump", "Jump"},          {"Use", "Use"},        {"Pick", "Pick up"},
    {"Drop", "Drop"},          {"Door", "Door"},      {"Shower", "Shower"},
};

std::string Label(const std::string& action) {
    for (const auto& l : kActionLabels)
        if (action == l.action) return l.label;
    // An action missing from the table shows under its own name, so it can still be rebound.
    return action;
}

constexpr struct {
    int width, height;
} kSizes[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

// The names of an action's keys or buttons, as the player reads them.
template <typename Code, typename ToName>
std::string Names(const std::vector<Code>& codes, ToName name) {
    std::string names;
    for (Code c : codes) names += (names.empty() ? "" : " / ") + std::string(name(c));
    // Two codes read as "A / B"; an action with none shows "-", which also gives its button a
    // visible caption.
    return names.empty() ? "-" : names;
}

// The other actions that share one of `action`'s keys or buttons.
template <typename Code>
std::string SharedWith(const std::map<std::string, std::vector<Code>>& bindings,
                       const std::string& action) {
    std::string others;
    // `at` throws for an unknown action, so callers must pass one that is in the map.
    const std::vector<Code>& mine = bindings.at(action);
    for (const auto& [other, codes] : bindings) {
        if (other == action) continue;
        // Stops at the first match, so an action that shares several codes is listed once.
        bool shares = std::any_of(mine.begin(), mine.end(), [&](Code c) {
            return std::find(codes.begin(), codes.end(), c) != codes.end();
        });
        if (shares) others += (others.empty() ? "" : ", ") + Label(other);
    }
    return others;
}

// A new first binding for an action, the others it had kept.
template <typename Code>
void Rebind(std::vector<Code>& codes, Code code) {
    // Removing the code first prevents a duplicate. {W, Up} given E becomes {E, Up}; given Up it
    // becomes {Up}, as Up is taken out and then replaces W.
    std::erase(codes, code);
    if (codes.empty())
        codes.push_back(code);
    else
        codes.front() = code;
}

void Heading(const char* text) {
    ImGui::Spacing();
    ImGui::TextColored(ImVec4(1, 0.85f, 0.2f, 1), "%s", text);
    ImGui::Separator();
}

bool Percent(const char* label, float& value) {
    float percent = value * 100;
    // `value` is written only when the slider moves, so merely drawing it adds no rounding.
    if (!ImGui::SliderFloat(label, &percent, 0, 100, "%.0f %%")) return false;
    // ImGui lets a number be typed into a slider, which can go past its ends.
    value = std::clamp(percent / 100, 0.0f, 1.0f);
    return true;
}

}  // namespace

// Forgets the changes and any wait left from the last time the screen was open.
void OptionsScreen::Open(const PlayerSettings& current) {
    settings_ = current;
    changed_ = false;
    waitingKey_.clear();
    waitingPad_.clear();
    open_ = true;
}

bool OptionsScreen::Close() {
    open_ = false;
    waitingKey_.clear();
    waitingPad_.clear();
    return changed_;
}

// Shared by keys and controller buttons. True means the press was used up here: while an action
// waits, any press is, either as its new binding or, for `keep`, as a cancel. Otherwise only
// `close` is taken.
template <typename Code>
bool OptionsScreen::Take(Code code, Code keep, Code close, std::string& waiting,
                         std::map<std::string, std::vector<Code>>& bindings) {
    if (!open_) return false;
    if (!waiting.empty()) {
        if (code != keep) {
            // The index creates an entry for an action that had no binding of this sort yet.
            Rebind(bindings[waiting], code);
            changed_ = true;
        }
        waiting.clear();
        return true;
    }
    if (code != close) return false;
    // `changed_` is left alone, so Close can still report the edits.
    open_ = false;
    return true;
}

bool OptionsScreen::TakeKey(Key key) {
    // Escape has both roles: the first press ends a wait, the next closes the screen.
    return Take(key, Key::Escape, Key::Escape, waitingKey_, settings_.bindings);
}

bool OptionsScreen::TakePadButton(PadButton button) {
    // Cancel and close differ here, so B can itself be bound while an action waits.
    return Take(button, PadButton::Back, PadButton::B, waitingPad_, settings_.padBindings);
}

void OptionsScreen::DrawControls() {
    ImGui::TextWrapped(
        "Change: press the button, then the new key (Esc keeps the old one), or "
        "the new controller button (Back keeps it).");
    // EndTable may be called only when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("controls", 4,
                           ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp))
        return;
    ImGui::TableSetupColumn("Action");
    ImGui::TableSetupColumn("Keys");
    ImGui::TableSetupColumn("Controller");
    ImGui::TableSetupColumn("Shared with");
    ImGui::TableHeadersRow();
    for (auto& [action, keys] : settings_.bindings) {
        // Rows can show the same caption, such as "-", so the action's name keeps their buttons'
        // IDs apart.
        ImGui::PushID(action.c_str());
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(Label(action).c_str());
        ImGui::TableNextColumn();
        std::string keyText = waitingKey_ == action ? "press a key..." : Names(keys, KeyName);
        if (ImGui::Button((keyText + "##key").c_str())) waitingKey_ = action, waitingPad_.clear();
        ImGui::TableNextColumn();
        // Looked up with find, not an index, so that drawing adds no empty entries to the
        // settings.
        auto pads = settings_.padBindings.find(action);
        std::string padText = waitingPad_ == action ? "press a button..."
                              : pads == settings_.padBindings.end()
                                  ? "-"
                                  : Names(pads->second, PadButtonName);
        if (ImGui::Button((padText + "##pad").c_str())) waitingPad_ = action, waitingKey_.clear();
        ImGui::TableNextColumn();
        std::string shared = SharedWith(settings_.bindings, action);
        // This check also guards the `at` inside SharedWith.
        if (pads != settings_.padBindings.end()) {
            std::string padShared = SharedWith(settings_.padBindings, action);
            if (!padShared.empty()) shared += (shared.empty() ? "" : "; ") + padShared + " (pad)";
        }
        if (!shared.empty()) ImGui::TextColored(ImVec4(1, 0.75f, 0.3f, 1), "%s", shared.c_str());
        ImGui::PopID();
    }
    ImGui::EndTable();
}

bool OptionsScreen::Draw(Vector2 windowSize) {
    if (!open_) return false;
    bool changed = false;
    // The pivot of one half puts the window's middle, not its corner, at the centre.
    ImGui::SetNextWindowPos(ImVec2(windowSize.x / 2, windowSize.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // A 1280 × 720 window gives a panel of 900 × 660; a narrower one keeps 20 pixels free on each
    // side.
    ImGui::SetNextWindowSize(ImVec2(std::min(windowSize.x - 40, 900.0f), windowSize.y - 60),
                             ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.97f);
    ImGui::Begin("Options", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    // Aims at 24-pixel text in a window 720 high, growing with the height but held between 14.4
    // and 36 pixels, for a font loaded at kUiFontPixels.
    ImGui::SetWindowFontScale(std::clamp(windowSize.y / 720, 0.6f, 1.5f) * 24 / kUiFontPixels);
    // A negative width leaves that much room on the right, here 32% of the panel for the labels.
    ImGui::PushItemWidth(-ImGui::GetWindowWidth() * 0.32f);
    Heading("Sound");
    // `|=` always evaluates its right side, so each widget is drawn even after another has
    // changed.
    changed |= Percent("Master volume", settings_.masterVolume);
    // Applies to the item just submitted, so it must directly follow the first slider; keyboard
    // and controller navigation then starts there.
    if (ImGui::IsWindowAppearing()) ImGui::SetItemDefaultFocus();
    changed |= Percent("Music volume", settings_.musicVolume);
    changed |= Percent("Effects volume", settings_.effectsVolume);

    Heading("Display");
    changed |= ImGui::Checkbox("Fullscreen", &settings_.fullscreen);
    char size[32];
    std::snprintf(size, sizeof size, "%d x %d", settings_.windowWidth, settings_.windowHeight);
    if (ImGui::BeginCombo("Window size", size)) {
        for (const auto& s : kSizes) {
            char name[32];
            std::snprintf(name, sizeof name, "%d x %d", s.width, s.height);
            // A size not in the list still shows as the combo's caption, with no entry
            // highlighted.
            bool chosen = s.width == settings_.windowWidth && s.height == settings_.windowHeight;
            if (ImGui::Selectable(name, chosen)) {
                settings_.windowWidth = s.width;
                settings_.windowHeight = s.height;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    changed |= ImGui::Checkbox("Vsync", &settings_.vsync);
    changed |= ImGui::Checkbox("Pause when the window loses focus", &settings_.pauseOnFocusLoss);

    Heading("Mouse");
    changed |= ImGui::SliderFloat("Look speed", &settings_.mouseDegreesPerPixel, 0.02f, 1.0f,
                                  "%.2f degrees a pixel");
    changed |= ImGui::Checkbox("Invert up and down", &settings_.invertY);

    Heading("Controls");
    DrawControls();

    ImGui::PopItemWidth();
    ImGui::Separator();
    if (ImGui::Button("Reset to defaults")) {
        // Replaces everything, bindings included. It comes after the table, whose loop would
        // otherwise be walking a map as it is replaced.
        settings_ = PlayerSettings::Defaults();
        changed = true;
    }
    ImGui::SameLine();
    // The frame is still finished, since Begin needs its End; the next Draw returns at once.
    if (ImGui::Button("Done (Esc)")) open_ = false;
    ImGui::End();
    changed_ |= changed;
    return changed;
}
