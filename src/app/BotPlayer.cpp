#include "app/BotPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/BotAim.h"
#include "app/BotPaths.h"
#include "app/BotSight.h"
#include "engine/Pointer.h"
#include "engine/UiLayout.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "player/BoundKeys.h"
#include "player/PlayerSettings.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : Lower(text) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// A caption says `word` when one of its words is that word ("E Use" says "use").
bool Says(const std::string& caption, const std::string& word) {
    std::vector<std::string> words = Words(caption);
    return std::find(words.begin(), words.end(), Lower(word)) != words.end();
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

std::string Seconds(double s) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << s;
    return out.str();
}

// The bot's hands on the controls: every input goes through here and is counted.
class Hands {
public:
    Hands() : keys_(PlayerSettings::Defaults().bindings) {}

    void Axis(const std::string& name, float value) {
        float& held = axes_[name];
        if (std::abs(held - value) < 1e-4f) return;
        // A change of direction or a push from rest is one movement of the stick.
        if ((held == 0) != (value == 0) || std::abs(held - value) > 0.5f) ++inputs;
        held = value;
        Input::SetAxis(name, value);
    }
    void Key(const char* name, bool down) {
        keys_.Set(KeyNamed(name), down);
        keys_.WriteKeys();
        if (down) ++inputs;
    }
    // A click or a press at the control's centre, on whatever takes the pointer there.
    void Click(const UiLayout& layout, const SeenButton& b) {
        ClickAt(layout, b.point);
        ++inputs;
        ++presses;
    }
    void Press(const UiLayout& layout, const SeenButton& b) {
        PointerDownAt(layout, b.point);
        ++inputs;
        ++presses;
    }
    // The finger that went down on `o` lifts.
    void Release(GameObject& o) { PointerUpOn(o); }
    void Rest() {
        for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) Axis(axis, 0);
    }

    int inputs = 0;
    int presses = 0;

private:
    BoundKeys keys_;
    std::map<std::string, float> axes_;
};

}  // namespace

class BotPlayer::Play {
public:
    using Outcome = BotPlayer::Outcome;

    Play(const CombatProfile& profile, std::ostream* trace)
        : aim_(profile), aimsAtHeads_(profile.aimsAtHeads), trace_(trace) {}

    // One frame of play on `screen` laid out as `layout`, after the world's own frame.
    Outcome Frame(float dt, const UiLayout& layout, const UiRect& screen) {
        now_ += dt;
        layout_ = &layout;
        std::vector<SeenButton> buttons = VisibleButtons(layout, screen);
        if (trace_) {
            std::string shown;
            for (const SeenButton& b : buttons) shown += " [" + b.caption + "]";
            if (shown != shownButtons_) Note("buttons" + (shown.empty() ? " none" : shown));
            shownButtons_ = shown;
        }
        auto find = [&](auto&& test) -> SeenButton* {
            for (SeenButton& b : buttons)
                if (test(b)) return &b;
            return nullptr;
        };
        auto captioned = [&](const char* word) {
            return find([&](const SeenButton& b) { return Says(b.caption, word); });
        };
        const bool restart = captioned("Restart") != nullptr;
        if (restart && captioned("Next")) return Outcome::Completed;
        if (restart && captioned("Resume")) {
            Press(*captioned("Resume"));
            return Outcome::Playing;
        }
        if (restart) {
            stuck_ = "the level was lost";
            return Outcome::Failed;
        }
        ReleaseHeldIfGone(buttons);

        if (now_ < busyUntil_) {
            hands.Rest();
            return Outcome::Playing;
        }
        if (SeenButton* ok = captioned("OK")) {
            ReadObjective(*ok->object);
            Press(*ok);
            return Outcome::Playing;
        }
        if (SeenButton* later = captioned("Later")) return Press(*later), Outcome::Playing;
        if (SeenButton* skip = find([](const SeenButton& b) {
                return Says(b.caption, "Skip") && !Says(b.caption, "level");
            }))
            return Press(*skip), Outcome::Playing;
        if (SeenButton* next = captioned("Next")) return Press(*next, 0.4), Outcome::Playing;
        if (EnterCode(buttons)) return Outcome::Playing;
        // A hold control that is not one of the driving or firing pads is a task's (the grill):
        // it is held while it shows.
        if (SeenButton* hold = find([](const SeenButton& b) {
                if (!b.hold) return false;
                for (const char* pad : {"Fire", "Left", "Right", "Gas", "Brake"})
                    if (Says(b.caption, pad)) return false;
                return true;
            })) {
            Hold(*hold);
            return Outcome::Playing;
        }
        // An action pressed a moment ago that is still offered did nothing here; the bot walks
        // on rather than pressing it again and again.
        for (const char* action : {"Pick", "Use", "Drop", "Door", "Shower"})
            if (SeenButton* b = captioned(action))
                if (Wanted(action) && now_ >= pressedAgain_[b->object]) {
                    pressedAgain_[b->object] = now_ + 4;
                    return Press(*b, 1.0), Outcome::Playing;
                }

        SeenBody body = ControlledBody();
        switch (body.driving) {
            case Driving::Walker:
                Walk(body, dt);
                break;
            case Driving::Car:
                Drive(body, dt);
                break;
            case Driving::FirstPerson:
                Look(body, dt);
                break;
            case Driving::Nothing:
                hands.Rest();
                break;
        }
        return Outcome::Playing;
    }

    // Why the bot is not getting on, for the report.
    const std::string& stuck() const { return stuck_; }
    const std::string& objective() const { return objective_; }

    Hands hands;

private:
    void Note(const std::string& what) {
        if (trace_) *trace_ << "  " << Seconds(now_) << " s: " << what << "\n";
    }

    void Press(SeenButton& b, double pause = 0.3) {
        hands.Rest();
        Note("press \"" + b.caption + "\"");
        hands.Click(*layout_, b);
        busyUntil_ = now_ + pause;
        visited_.clear();
    }

    // The text of the panel an OK button closes is the objective.
    void ReadObjective(GameObject& ok) {
        if (!ok.parent()) return;
        std::string text;
        for (const std::string& t : TextsUnder(*ok.parent()))
            if (!Says(t, "OK")) text += (text.empty() ? "" : " ") + t;
        if (text != objective_) {
            visited_.clear();
            Note("objective \"" + text + "\"");
        }
        objective_ = text;
        stuck_.clear();
    }

    // The cooking control and its kind are held down while they show.
    void Hold(SeenButton& b) {
        if (held_ == b.object) return;
        hands.Rest();
        Note("hold \"" + b.caption + "\"");
        hands.Press(*layout_, b);
        held_ = b.object;
    }
    void ReleaseHeldIfGone(const std::vector<SeenButton>& buttons) {
        if (!held_) return;
        for (const SeenButton& b : buttons)
            if (b.object == held_) return;
        hands.Release(*held_);
        held_ = nullptr;
    }

    // A keypad on the screen takes the number written somewhere in the scene.
    bool EnterCode(std::vector<SeenButton>& buttons) {
        std::map<char, SeenButton*> digits;
        SeenButton* enter = nullptr;
        for (SeenButton& b : buttons) {
            if (b.caption.size() == 1 && std::isdigit(static_cast<unsigned char>(b.caption[0])))
                digits[b.caption[0]] = &b;
            if (Says(b.caption, "Enter")) enter = &b;
        }
        if (digits.size() < 10 || !enter) {
            typed_.clear();
            return false;
        }
        if (typed_.empty()) {
            for (const SeenWords& w : WordsInTheScene())
                if (w.text.size() >= 3 && std::all_of(w.text.begin(), w.text.end(), [](char c) {
                        return std::isdigit(static_cast<unsigned char>(c));
                    }))
                    code_ = w.text;
            if (code_.empty()) return false;
        }
        if (typed_.size() < code_.size()) {
            char c = code_[typed_.size()];
            typed_ += c;
            Press(*digits[c], 0.05);
        } else {
            Press(*enter, 0.5);
            typed_.clear();
        }
        return true;
    }

    // Whether the objective asks for what a button offers. Picking up, using, dropping and
    // doors always help along; the shower only when the objective speaks of washing.
    bool Wanted(const std::string& action) const {
        if (action != "Shower") return true;
        for (const char* word : {"shower", "wash", "bath", "clean"})
            if (Says(objective_, word)) return true;
        return false;
    }

    // Where to go: the nearest marker not yet tried, then the nearest thing the objective
    // names. Once everything has been tried, everything is tried again.
    std::optional<Vector3> Target(const Vector3& from) {
        std::vector<Vector3> markers, named;
        if (std::optional<SeenMarker> shown = ShownTarget()) markers.push_back(shown->position);
        std::vector<std::string> words = Words(objective_);
        for (const SeenWords& w : WordsInTheScene())
            for (const std::string& word : Words(w.text))
                if (word.size() > 2 && std::find(words.begin(), words.end(), word) != words.end())
                    named.push_back(w.position);
        auto nearestUntried = [&](const std::vector<Vector3>& places) -> std::optional<Vector3> {
            std::optional<Vector3> best;
            for (const Vector3& p : places) {
                if (Tried(p)) continue;
                if (!best || glm::length(Flat(p - from)) < glm::length(Flat(*best - from)))
                    best = p;
            }
            return best;
        };
        if (auto m = nearestUntried(markers)) return m;
        if (auto n = nearestUntried(named)) return n;
        if (visited_.empty()) return std::nullopt;
        visited_.clear();
        return Target(from);
    }
    bool Tried(const Vector3& p) const {
        return std::any_of(visited_.begin(), visited_.end(),
                           [&](const Vector3& v) { return glm::length(Flat(v - p)) < 0.5f; });
    }

    // Arrived, or no longer getting nearer: this place has been tried.
    bool Arrived(const Vector3& at, const Vector3& target, float radius, float dt) {
        float distance = glm::length(Flat(target - at));
        sinceProgress_ = distance < bestDistance_ - 0.05f ? 0 : sinceProgress_ + dt;
        bestDistance_ = std::min(bestDistance_, distance);
        if (target != goal_) {
            goal_ = target;
            bestDistance_ = distance;
            sinceProgress_ = 0;
        }
        if (distance > radius && sinceProgress_ < 2) return false;
        std::ostringstream where;
        where << (distance > radius ? "stopped short of " : "reached ") << "[" << target.x << ", "
              << target.z << "], " << distance << " m off";
        Note(where.str());
        visited_.push_back(target);
        goal_ = {1e9f, 0, 0};
        busyUntil_ = now_ + 0.5;
        return true;
    }

    // The next point to head for on the way to `target`: a new goal, or no nearer for a while,
    // plans the way again from here. A plan with no steps left (standing as near as the way
    // allows, waiting for a door or a task) holds until its time is up like any other.
    Vector3 NextStep(const Transform* walker, const Vector3& at, const Vector3& target) {
        if (planFor_ != target || now_ >= replanAt_) {
            WalkPlan plan = PlanWalk(walker, at, target);
            plan_ = plan.points;
            // A way that stops short (a door swinging open) is looked at again soon; while it
            // stays shut, less and less often (a bath filling, a task running), up to 2 s.
            if (plan.reachesGoal || planFor_ != target)
                shutFor_ = 0;
            else
                shutFor_ = std::min(shutFor_ + 1, 2);
            planFor_ = target;
            replanAt_ = now_ + (plan.reachesGoal ? 3 : 0.5 * (1 << shutFor_));
            if (!plan.reachesGoal)
                Note("no clear way to [" + std::to_string(target.x) + ", " +
                     std::to_string(target.z) + "]; going as near as the way allows");
        }
        while (plan_.size() > 1 && glm::length(Flat(plan_.front() - at)) < 0.3f)
            plan_.erase(plan_.begin());
        Vector3 next = plan_.empty() ? target : plan_.front();
        return glm::length(Flat(next - at)) < 0.05f ? target : next;
    }

    void Walk(const SeenBody& body, float dt) {
        Vector3 at = body.body->position();
        std::optional<Vector3> target = Target(at);
        if (!target || Arrived(at, *target, 0.4f, dt)) {
            hands.Rest();
            plan_.clear();
            replanAt_ = 0;
            if (!target) stuck_ = "nothing on the screen shows where to go";
            return;
        }
        Vector3 next = NextStep(body.body, at, *target);
        // The sticks push relative to the camera's heading on the ground.
        Vector3 forward{0, 0, 1};
        if (Camera* cam = Camera::main()) {
            Vector3 f = Flat(cam->transform().forward());
            if (glm::length(f) > 1e-4f) forward = glm::normalize(f);
        }
        Vector3 right{forward.z, 0, -forward.x};
        Vector3 to = glm::normalize(Flat(next - at));
        hands.Axis("Horizontal", glm::dot(to, right));
        hands.Axis("Vertical", glm::dot(to, forward));
    }

    void Drive(const SeenBody& body, float dt) {
        Vector3 at = body.body->position();
        std::optional<Vector3> target = Target(at);
        if (!target || Arrived(at, *target, 2.5f, dt)) {
            hands.Rest();
            if (!target) stuck_ = "nothing on the screen shows where to drive";
            return;
        }
        float turn = YawTo(body.body->forward(), *target - at);
        hands.Axis("Horizontal", std::clamp(turn / 25.0f, -1.0f, 1.0f));
        hands.Axis("Vertical", std::abs(turn) > 60 ? 0.4f : 1.0f);
    }

    // First person: enemies first, then the markers; with nothing to go to the view turns
    // slowly round, as a person looks about for what the text names.
    void Look(const SeenBody& body, float dt) {
        Vector3 eye = body.view->position();
        Vector3 forward = body.view->forward();
        // The nearest enemy standing: the first shot goes for its head, the next ones, should
        // it still stand, for its chest; a profile that does not aim at heads goes for the chest
        // throughout.
        std::optional<SeenEnemy> nearest;
        for (const SeenEnemy& e : StandingEnemies())
            if (!nearest || glm::length(e.chest - eye) < glm::length(nearest->chest - eye))
                nearest = e;
        if (nearest) {
            std::optional<Vector3> enemy =
                aimsAtHeads_ && shotsAt_[nearest->who] == 0 ? nearest->head : nearest->chest;
            BotAim::Hands aimed = aim_.Frame(enemy, eye, forward, body.lookSpeed, dt);
            if (aimed.fire) ++shotsAt_[nearest->who];
            hands.Axis("Horizontal", 0);
            hands.Axis("Vertical", 0);
            hands.Axis("Mouse X", aimed.lookX);
            hands.Axis("Mouse Y", aimed.lookY);
            if (aimed.fire != firing_) hands.Key("Left Ctrl", aimed.fire);
            firing_ = aimed.fire;
            return;
        }
        aim_.Frame(std::nullopt, eye, forward, body.lookSpeed, dt);
        if (firing_) hands.Key("Left Ctrl", firing_ = false);
        Vector3 at = body.body->position();
        std::optional<Vector3> target;
        if (ShownTarget()) target = Target(at);
        if (target && !Arrived(at, *target, 0.8f, dt)) {
            float turn = YawTo(forward, NextStep(body.body, at, *target) - at);
            hands.Axis("Mouse X", std::clamp(turn * 0.5f / (body.lookSpeed * dt), -1.0f, 1.0f));
            hands.Axis("Mouse Y", std::clamp(-PitchTo(forward, {0, 0, 1}) * 0.1f, -1.0f, 1.0f));
            hands.Axis("Vertical", std::abs(turn) < 30 ? 1.0f : 0.0f);
            return;
        }
        hands.Axis("Vertical", 0);
        hands.Axis("Mouse X", 0.15f);
        hands.Axis("Mouse Y", std::clamp(-PitchTo(forward, Flat(forward)) * 0.1f, -1.0f, 1.0f));
    }

    BotAim aim_;
    bool aimsAtHeads_;
    std::ostream* trace_;
    const UiLayout* layout_ = nullptr;
    std::string shownButtons_;
    double now_ = 0;
    double busyUntil_ = 0;
    std::string objective_;
    std::string stuck_;
    std::vector<Vector3> visited_;
    Vector3 goal_{1e9f, 0, 0};
    float bestDistance_ = 0;
    float sinceProgress_ = 0;
    GameObject* held_ = nullptr;
    std::map<GameObject*, double> pressedAgain_;
    std::map<const void*, int> shotsAt_;
    std::vector<Vector3> plan_;
    Vector3 planFor_{1e9f, 0, 0};
    double replanAt_ = 0;
    int shutFor_ = 0;  // plans in a row that found the way to the same goal shut
    std::string code_, typed_;
    bool firing_ = false;
};

BotPlayer::BotPlayer(const CombatProfile& profile, std::ostream* trace)
    : play_(std::make_unique<Play>(profile, trace)) {}

BotPlayer::~BotPlayer() = default;

BotPlayer::Outcome BotPlayer::Frame(float dt, const UiLayout& layout, const UiRect& screen) {
    return play_->Frame(dt, layout, screen);
}

const std::string& BotPlayer::stuck() const {
    return play_->stuck();
}

const std::string& BotPlayer::objective() const {
    return play_->objective();
}

int BotPlayer::inputs() const {
    return play_->hands.inputs;
}

int BotPlayer::presses() const {
    return play_->hands.presses;
}
