#include "ui/ui_system.h"

#include <algorithm>

#include "input/input.h"
#include "render/render_system.h"
#include "scene/engine.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/dropdown.h"
#include "ui/image.h"
#include "ui/slider.h"
#include "ui/touch_control.h"
#include "ui/ui_rect.h"

namespace sw {

namespace {

Selectable* liveSelectable(const SceneObject& o) {
    Selectable* s = o.getComponent<Selectable>();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

// The focused control is drawn a little larger: with its ring, the lift shows where keys act.
constexpr float kFocusLift = 1.08f;

// Scales about the centre of the rect, not about the origin, so the control grows evenly on all
// sides: with the centre at 100 and the origin at 50, the origin moves to 46.
Placement lifted(const Placement& p) {
    const Vec2 c = p.screenRect().center();
    Placement out = p;
    out.origin = {c.x + (p.origin.x - c.x) * kFocusLift, c.y + (p.origin.y - c.y) * kFocusLift};
    out.scale = {p.scale.x * kFocusLift, p.scale.y * kFocusLift};
    return out;
}

// Copies what the layout reads from one object, for comparing in a later pass. A value that starts
// to affect the layout must be added here, or a change to it leaves the old nodes in use.
UiSystem::SeenObject seenOf(const SceneObject& object) {
    UiSystem::SeenObject seen;
    seen.object = &object;
    seen.active = object.activeInHierarchy();
    seen.version = object.transform().version();
    seen.children = object.transform().children().size();
    if (const UIRect* r = object.getComponent<UIRect>()) {
        seen.rect = r;
        seen.anchorMin = r->anchorMin;
        seen.anchorMax = r->anchorMax;
        seen.pivot = r->pivot;
        seen.size = r->size;
    }
    // Its value is not recorded: placeParts() writes it into the anchors of the handle and the
    // fill, and those are noted when they are visited.
    seen.slider = object.getComponent<Slider>();
    if (const Selectable* s = object.getComponent<Selectable>()) {
        seen.widget = s;
        seen.live = s->isActiveAndEnabled();
        seen.interactable = s->interactable;
        seen.enabled = s->enabled();
        seen.disabledColor = s->disabledColor;
    }
    return seen;
}

// One pass over the canvases' trees: it builds nodes and notes what it read, or, checking
// against an earlier pass, stops at the first difference.
struct Walk {
    const Selectable* focused = nullptr;
    std::vector<UiSystem::Node>* nodes = nullptr;         // null: only checking
    std::vector<UiSystem::SeenObject>* objects = nullptr;  // the record being made or checked
    std::size_t at = 0;
    bool same = true;

    // When checking, `at` steps through the record in visiting order; meeting more objects than
    // were recorded counts as a difference.
    void note(const UiSystem::SeenObject& seen) {
        if (nodes) objects->push_back(seen);
        else same = at < objects->size() && (*objects)[at++] == seen;
    }

    void visit(SceneObject& object, const Placement& parent, Color inherited, bool navigable) {
        object.watch();
        // Read before its slider moves anything, as the first pass did.
        const Placement own = nodes ? childPlacement(parent, object) : Placement{};
        const UiSystem::SeenObject seen = seenOf(object);
        note(seen);
        if (!same || !seen.active) return;
        // Sliders move their parts before the parts are laid out.
        if (seen.slider && seen.slider->isActiveAndEnabled()) seen.slider->placeParts();
        Placement place = own;
        if (nodes) {
            if (focused && seen.live && seen.widget == focused) place = lifted(place);
            nodes->push_back({&object, place, place.screenRect(), inherited, navigable});
        }
        if (seen.widget && (!seen.interactable || !seen.enabled)) inherited = inherited * seen.disabledColor;
        for (SceneObject* child : object.transform().children()) {
            visit(*child, place, inherited, navigable);
            if (!same) return;
        }
    }
};

}  // namespace

UiSystem::UiSystem(Engine& engine, std::filesystem::path artDir) : engine_(engine), art_(std::move(artDir)) {}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> canvases;
    for (const auto& e : engine_.scene().listOf<Canvas>())
        if (e.item->isActiveAndEnabled() && rootCanvasOf(e.item->object()) == e.item) canvases.push_back(e.item);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<UiSystem::SeenCanvas> UiSystem::seenCanvases(const std::vector<Canvas*>& canvases) {
    std::vector<SeenCanvas> seen;
    seen.reserve(canvases.size());
    for (const Canvas* c : canvases)
        seen.push_back({c, c->referenceResolution, static_cast<int>(c->screenMatchMode), c->matchWidthOrHeight,
                        c->sortOrder, c->keyboardNavigation});
    return seen;
}

bool UiSystem::sameOutside(const std::vector<SeenCanvas>& canvases, const LayoutInputs& inputs) const {
    const Screen& screen = screenOf(engine_);
    return inputs.screenWidth == screen.width && inputs.screenHeight == screen.height &&
           inputs.focused == focused_.get() && inputs.canvases == canvases;
}

bool UiSystem::walk(std::vector<Node>* nodes, LayoutInputs& inputs) const {
    const std::vector<Canvas*> canvases = rootCanvases();
    const Screen& screen = screenOf(engine_);
    std::vector<SeenCanvas> seenCanvases = this->seenCanvases(canvases);
    if (!nodes && !sameOutside(seenCanvases, inputs)) return false;
    if (nodes) {
        nodes->clear();
        inputs = {screen.width, screen.height, focused_.get(), std::move(seenCanvases), {}};
    }
    Walk w{focused_.get(), nodes, &inputs.objects};
    for (Canvas* canvas : canvases) {
        // What the canvas hangs under counts too: its activity reaches every widget.
        for (const Transform* t = &canvas->object().transform(); t; t = t->parent()) t->object().watch();
        const Placement root = canvasPlacement(*canvas, screen);
        if (nodes) nodes->push_back({&canvas->object(), root, root.screenRect(), {1, 1, 1, 1}, canvas->keyboardNavigation});
        w.note(seenOf(canvas->object()));
        for (SceneObject* child : canvas->object().transform().children()) {
            if (!w.same) return false;
            w.visit(*child, root, {1, 1, 1, 1}, canvas->keyboardNavigation);
        }
        if (!w.same) return false;
    }
    return w.same && (nodes || w.at == inputs.objects.size());
}

std::vector<UiSystem::Node> UiSystem::layout() const {
    std::vector<Node> nodes;
    LayoutInputs inputs;
    walk(&nodes, inputs);
    return nodes;
}

// Without a change to any object it read (the scene counts them), only what code sets as plain
// values can differ: the canvases' settings, the rects and the widgets' looks. Those are
// compared, and sliders place their parts, in the order the walk would.
bool UiSystem::unchanged() const {
    if (engine_.scene().watchedChangeCount() != seenWatched_) return false;
    if (!sameOutside(seenCanvases(rootCanvases()), inputs_)) return false;
    for (const SeenObject& seen : inputs_.objects) {
        if (const UIRect* r = seen.rect;
            r && (r->anchorMin != seen.anchorMin || r->anchorMax != seen.anchorMax || r->pivot != seen.pivot ||
                  r->size != seen.size))
            return false;
        if (const Selectable* s = seen.widget; s && (s->isActiveAndEnabled() != seen.live || s->interactable != seen.interactable ||
                                                     s->enabled() != seen.enabled || s->disabledColor != seen.disabledColor))
            return false;
        if (seen.active && seen.slider && seen.slider->isActiveAndEnabled()) seen.slider->placeParts();
    }
    return true;
}

const std::vector<UiSystem::Node>& UiSystem::frameLayout() {
    if (!laidOut_ || !unchanged()) {
        if (!laidOut_ || !walk(nullptr, inputs_)) walk(&nodes_, inputs_);
        seenWatched_ = engine_.scene().watchedChangeCount();
    }
    laidOut_ = true;
    return nodes_;
}

UiSystem::Hit UiSystem::hitTest(const std::vector<Node>& nodes, Vec2 point) const {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const SceneObject& o = *it->object;
        const UiImage* image = o.getComponent<UiImage>();
        // An image with raycastTarget stops the point even without a widget, and so covers what
        // lies behind it; a plain label lets it through.
        const bool target = (image && image->isActiveAndEnabled() && image->raycastTarget) || liveSelectable(o);
        if (!target || !it->rect.contains(point)) continue;
        Hit hit{it->object, nullptr};
        // The press belongs to the nearest widget at or above what was hit.
        for (const Transform* t = &o.transform(); t && !hit.widget; t = t->parent())
            hit.widget = liveSelectable(t->object());
        return hit;
    }
    return {};
}

Dropdown* UiSystem::openDropdown(const std::vector<Node>& nodes, const Node** at) const {
    // Most frames have no list open: the scene's dropdowns tell so without a look at every node.
    const auto& dropdowns = engine_.scene().listOf<Dropdown>();
    if (std::none_of(dropdowns.begin(), dropdowns.end(), [](const auto& e) { return e.item->isOpen(); })) return nullptr;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (Dropdown* d = it->object->getComponent<Dropdown>(); d && d->isActiveAndEnabled() && d->isOpen()) {
            if (at) *at = &*it;
            return d;
        }
    return nullptr;
}

// The renderer is built after this system, so the UI joins it as an overlay on the first
// load or frame that finds one.
void UiSystem::joinRenderer() {
    RenderSystem* render = engine_.service<RenderSystem>();
    // Both afterLoad() and the pointer step come here; the flag keeps the overlay from being
    // added, and drawn, twice.
    if (!render || overlayAdded_) return;
    render->addOverlay([this](DrawList& out) { draw(out); });
    overlayAdded_ = true;
}

void UiSystem::afterLoad() { joinRenderer(); }

void UiSystem::pointerCalls() {
    joinRenderer();
    Input* input = engine_.service<Input>();
    if (!input) return;
    const std::vector<Node>& nodes = frameLayout();
    // On-screen controls first, so that the frame's every-frame calls all see their presses.
    TouchControl::pollAll(engine_.scene(), *input);
    handlePointer(*input, nodes);
    handleKeys(*input, nodes);
}

// An open list takes the next press wherever it lands: on an option it picks it, elsewhere
// it only closes the list.
bool UiSystem::handleOpenList(Input& input, const std::vector<Node>& nodes) {
    const Node* at = nullptr;
    Dropdown* dropdown = openDropdown(nodes, &at);
    if (!dropdown || !input.pointerWentDown()) return false;
    input.claimPointer();
    // Makes handlePointer() claim the release as well, though this press goes to no widget.
    pressTaken_ = true;
    const auto items = dropdown->itemRects(at->rect, static_cast<float>(screenOf(engine_).height));
    dropdown->hide();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].contains(input.pointerPosition())) {
            dropdown->setValue(static_cast<int>(i));
            break;
        }
    return true;
}

void UiSystem::handlePointer(Input& input, const std::vector<Node>& nodes) {
    const Vec2 p = input.pointerPosition();
    const Hit over = hitTest(nodes, p);
    hovered_.reset(over.widget && over.widget->interactable ? over.widget : nullptr);

    if (input.pointerWentDown()) {
        // A finger or the mouse is back: focus hides until a key is used again.
        keysInUse_ = false;
        focused_.reset();
    }
    if (!handleOpenList(input, nodes) && input.pointerWentDown()) {
        // A press on a bare panel counts as taken too, so it is claimed although no widget gets
        // it.
        pressTaken_ = over.object != nullptr;
        if (pressTaken_) input.claimPointer();
        if (over.widget && over.widget->interactable) {
            pressed_.reset(over.widget);
            over.widget->pointerPressed(p);
        }
    } else if (Selectable* s = pressed_.get(); s && input.pointerHeld() && s->interactable) {
        // Goes to the pressed widget wherever the pointer is, so a slider still follows a finger
        // that left its track.
        s->pointerDragged(p);
    }

    if (!input.pointerWentUp()) return;
    // The release follows the press: one that began off the UI is not claimed, even when it ends
    // over it.
    if (pressTaken_) input.claimPointer();
    pressTaken_ = false;
    Selectable* s = pressed_.get();
    // Cleared before pointerReleased(), so whatever that sets off finds no press still recorded.
    pressed_.reset();
    if (s && s->interactable && s->isActiveAndEnabled()) s->pointerReleased(over.widget == s);
}

void UiSystem::beforeUnload() {
    // With the flag down, frameLayout() builds afresh instead of comparing the next scene with a
    // record of the old one's objects.
    laidOut_ = false;  // the nodes stay until the next layout: the pointer step may still be reading them
    pressed_.reset();
    hovered_.reset();
    focused_.reset();
    pressTaken_ = false;
}

bool UiSystem::locate(const std::string& path, Vec2& centre) const {
    const SceneObject* o = engine_.scene().find(path);
    if (!o || !o->activeInHierarchy()) return false;
    Placement p;
    if (!placementOf(*o, screenOf(engine_), p)) return false;
    centre = p.screenRect().center();
    return true;
}

SelectState UiSystem::stateOf(const Selectable& s) const {
    if (!s.interactable) return SelectState::disabled;
    // A pressed widget shows as pressed only with the pointer on it; dragged off, it stays
    // highlighted until the release.
    if (pressed_.get() == &s) return hovered_.get() == &s ? SelectState::pressed : SelectState::highlighted;
    if (hovered_.get() == &s || focused_.get() == &s) return SelectState::highlighted;
    return SelectState::normal;
}

}  // namespace sw
