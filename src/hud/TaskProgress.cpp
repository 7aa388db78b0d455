/*
 * Runs a timed caption and fill from one start time and one duration. Begin stores both and draws
 * at once, Update redraws until the time is up, then calls End. A duration of 0 is the idle state
 * that running() tests.
 */
#include "hud/TaskProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void TaskProgress::Awake() {
    instance = this;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void TaskProgress::Begin(const std::string& what, float seconds) {
    // Written as a negated test so that NaN ends the bar too, like zero and negative lengths.
    if (!(seconds > 0)) {
        End();
        return;
    }
    what_ = what;
    shownLeft_ = 0;
    started_ = Time::time();
    duration_ = seconds;
    if (GameObject* p = panel.Get()) p->SetActive(true);
    Show(started_);
}

void TaskProgress::End() {
    duration_ = 0;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void TaskProgress::Update() {
    if (!running()) return;
    double now = Time::time();
    if (now - started_ >= duration_) {
        End();
        return;
    }
    Show(now);
}

void TaskProgress::Show(double now) {
    float done = float(now - started_) / duration_;
    if (Image* f = fill.Get()) f->SetFillAmount(done);
    if (Text* t = caption.Get()) {
        // Rounds up, so 5 s with 2.5 s gone reads 3. The 1e-3 keeps float error from lifting an
        // exact 3 to 4.
        int left = std::max(1, int(std::ceil(duration_ * (1 - done) - 1e-3f)));
        if (left != shownLeft_) {
            shownLeft_ = left;
            t->text = what_ + "  " + std::to_string(left) + " s";
        }
    }
}

void TaskProgress::Register(Registry& r) {
    r.Class<TaskProgress>("TaskProgress")
        .Base<Behaviour>()
        .Field("panel", &TaskProgress::panel)
        .Field("fill", &TaskProgress::fill)
        .Field("caption", &TaskProgress::caption)
        .Method("End", &TaskProgress::End);
    r.Static(instance);
}
