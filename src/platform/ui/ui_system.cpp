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

namespace sw {

namespace {

Selectable* liveSelectable(const SceneObject& o) {
    Selectable* s = o.getComponent<Selectable>();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

// The focused control is drawn a little larger: with its ring, the lift shows where keys act.
constexpr float kFocusLift = 1.08f;

Placement lifted(const Placement& p) {
    const Vec2 c = p.screenRect().center();
    Placement out = p;
    out.origin = {c.x + (p.origin.x - c.x) * kFocusLift, c.y + (p.origin.y - c.y) * kFocusLift};
    out.scale = {p.scale.x * kFocusLift, p.scale.y * kFocusLift};
    return out;
}

void visit(SceneObject& object, Placement place, Color inherited, bool navigable, const Selectable* focused,
           std::vector<UiSystem::Node>& out) {
    if (!object.activeInHierarchy()) return;
    // Sliders move their parts before the parts are laid out.
    if (Slider* s = object.getComponent<Slider>(); s && s->isActiveAndEnabled()) s->placeParts();
    Selectable* widget = liveSelectable(object);
    if (focused && widget == focused) place = lifted(place);
    out.push_back({&object, place, place.screenRect(), inherited, navigable});
    if (Selectable* s = object.getComponent<Selectable>(); s && (!s->interactable || !s->enabled()))
        inherited = inherited * s->disabledColor;
    for (SceneObject* child : object.transform().children())
        visit(*child, childPlacement(place, *child), inherited, navigable, focused, out);
}

}  // namespace

UiSystem::UiSystem(Engine& engine, std::filesystem::path artDir) : engine_(engine), art_(std::move(artDir)) {}

std::vector<UiSystem::Node> UiSystem::layout() const {
    std::vector<Canvas*> canvases;
    for (const auto& e : engine_.scene().listOf<Canvas>())
        if (e.item->isActiveAndEnabled() && rootCanvasOf(e.item->object()) == e.item) canvases.push_back(e.item);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const Screen& screen = screenOf(engine_);
    std::vector<Node> nodes;
    for (Canvas* canvas : canvases) {
        const Placement root = canvasPlacement(*canvas, screen);
        nodes.push_back({&canvas->object(), root, root.screenRect(), {1, 1, 1, 1}, canvas->keyboardNavigation});
        for (SceneObject* child : canvas->object().transform().children())
            visit(*child, childPlacement(root, *child), {1, 1, 1, 1}, canvas->keyboardNavigation, focused_.get(), nodes);
    }
    return nodes;
}

UiSystem::Hit UiSystem::hitTest(const std::vector<Node>& nodes, Vec2 point) const {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const SceneObject& o = *it->object;
        const UiImage* image = o.getComponent<UiImage>();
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
    if (!render || overlayAdded_) return;
    render->addOverlay([this](DrawList& out) { draw(out); });
    overlayAdded_ = true;
}

void UiSystem::afterLoad() { joinRenderer(); }

void UiSystem::pointerCalls() {
    joinRenderer();
    Input* input = engine_.service<Input>();
    if (!input) return;
    const std::vector<Node> nodes = layout();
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
        pressTaken_ = over.object != nullptr;
        if (pressTaken_) input.claimPointer();
        if (over.widget && over.widget->interactable) {
            pressed_.reset(over.widget);
            over.widget->pointerPressed(p);
        }
    } else if (Selectable* s = pressed_.get(); s && input.pointerHeld() && s->interactable) {
        s->pointerDragged(p);
    }

    if (!input.pointerWentUp()) return;
    if (pressTaken_) input.claimPointer();
    pressTaken_ = false;
    Selectable* s = pressed_.get();
    pressed_.reset();
    if (s && s->interactable && s->isActiveAndEnabled()) s->pointerReleased(over.widget == s);
}

void UiSystem::beforeUnload() {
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
    if (pressed_.get() == &s) return hovered_.get() == &s ? SelectState::pressed : SelectState::highlighted;
    if (hovered_.get() == &s || focused_.get() == &s) return SelectState::highlighted;
    return SelectState::normal;
}

}  // namespace sw
