/*
 * Runs the events behind buttons and pointer input, and registers the UI components. A click or
 * pointer call first checks that its component may respond, then invokes the event, which makes
 * its persistent calls before the listeners added in code. An event that is already running is not
 * entered again.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

// Only the persistent calls are read and written, in the same form as a plain EventList; listeners
// added in code are left out of the data and survive a read.
template <>
const FieldCodec& CodecOf<Event>() {
    static const FieldCodec codec{
        CodecOf<EventList>().expect,
        [](void* field, const Value& v, ReadContext& ctx) {
            return CodecOf<EventList>().read(&static_cast<Event*>(field)->persistent, v, ctx);
        },
        [](const void* field) { return WriteValue(static_cast<const Event*>(field)->persistent); }};
    return codec;
}

// The id is the only way to take a listener out again, since std::function objects can not be
// compared. Ids count upwards and are not handed out again after a removal.
int Event::AddListener(std::function<void()> listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Event::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Event::RemoveAllListeners() {
    listeners_.clear();
}

void Event::Invoke(const Component* owner, const char* field) const {
    // Without this check, a listener that clicks its own button would recurse until the stack ran
    // out. Owner and field serve only to name the event in the warning.
    if (running_.on) {
        const std::string which = owner != nullptr
                                      ? owner->type().name + " on " + owner->gameObject().Path() +
                                            ": " + (field != nullptr ? field : "its event")
                                      : "an event list calling " + persistent.FirstCall();
        Debug::LogWarning(which + " reached itself while it was running; the repeat is skipped");
        return;
    }
    RunningFlag::Hold hold(running_);
    persistent.Invoke();
    // Listeners may add or remove others while running, so the loop walks a copy: one removed now
    // is still called this time, one added now waits for the next Invoke. The copy is taken after
    // the persistent calls, so their changes do count.
    auto now = listeners_;
    for (const auto& [id, listener] : now)
        if (listener) listener();
}

void Image::SetFillAmount(float value) {
    // std::clamp would let NaN through, so it is turned into 0 first; 1.5 becomes 1 and -0.2
    // becomes 0.
    fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool Button::IsClickable() const {
    return interactable && isActiveAndEnabled();
}

// The result says whether the button could be clicked, not whether any listener was there to hear
// it.
bool Button::Click() {
    if (!IsClickable()) return false;
    onClick.Invoke(this, "onClick");
    return true;
}

void PointerEvents::PointerDown() {
    if (isActiveAndEnabled()) onPointerDown.Invoke(this, "onPointerDown");
}

// Checked afresh, not paired with PointerDown: if the component is disabled in between, the
// release is not passed on.
void PointerEvents::PointerUp() {
    if (isActiveAndEnabled()) onPointerUp.Invoke(this, "onPointerUp");
}

void RectTransform::Register(Registry& r) {
    r.Class<RectTransform>("RectTransform")
        .Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void Canvas::Register(Registry& r) {
    r.Class<Canvas>("Canvas")
        .Base<Component>()
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("worldSpace", &Canvas::worldSpace);
}

void Text::Register(Registry& r) {
    r.Class<Text>("Text")
        .Base<Component>()
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize);
}

void Image::Register(Registry& r) {
    // fillAmount is a property, not a field, so values set by name go through SetFillAmount and
    // are clamped too.
    r.Class<Image>("Image")
        .Base<Component>()
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

void Button::Register(Registry& r) {
    r.Class<Button>("Button")
        .Base<Component>()
        .Field("interactable", &Button::interactable)
        .Field("back", &Button::back)
        .Field("onClick", &Button::onClick)
        .ReadOnly("clickable", &Button::IsClickable)
        .Method("Click", &Button::ClickByName);
}

void PointerEvents::Register(Registry& r) {
    r.Class<PointerEvents>("PointerEvents")
        .Base<Component>()
        .Field("onPointerDown", &PointerEvents::onPointerDown)
        .Field("onPointerUp", &PointerEvents::onPointerUp)
        .Method("PointerDown", &PointerEvents::PointerDown)
        .Method("PointerUp", &PointerEvents::PointerUp);
}
