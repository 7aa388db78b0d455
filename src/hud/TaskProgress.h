#pragma once
// The bar a player watches while the character is busy with a task that takes its time (the
// bath filling, the bath itself, the work at the desk): what is happening, how many seconds are
// left, and a fill that grows to full. It shows itself on `Begin` and hides when the time is up.

#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/UI.h"

class Registry;

class TaskProgress : public Behaviour {
public:
    // The scene's bar; tasks started where there is none wait without one.
    static inline Ref<TaskProgress> instance;

    // Shown while a task runs; its fill and caption sit inside it.
    Ref<GameObject> panel;
    Ref<Image> fill;
    Ref<Text> caption;

    void Awake() override;
    void Update() override;

    // Shows `what` for `seconds` of game time, starting empty; a later call replaces it.
    // Nothing shows for a wait of no length.
    void Begin(const std::string& what, float seconds);
    void End();

    bool running() const { return duration_ > 0; }

    static void Register(Registry& r);

private:
    void Show(double now);

    std::string what_;
    double started_ = 0;
    float duration_ = 0;
    int shownLeft_ = 0;  // the seconds the caption says now; 0 before the first
};
