// Turns the laid-out canvases into draw commands.
#include <algorithm>
#include <cmath>

#include "scene/engine.h"
#include "scene/scene_object.h"
#include "ui/button.h"
#include "ui/dropdown.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/ui_system.h"

namespace sw {

namespace {

constexpr float kTextPadding = 28;  // reference pixels between a dropdown's edge and its text
constexpr float kListPadding = 10;  // reference pixels of backdrop around an open list
constexpr float kRingWidth = 7;     // reference pixels of the focus ring
constexpr float kRingGap = 6;       // between the focused control and its ring
constexpr Color kRingColor{1, 0.78f, 0.1f, 1};

// Takes the runs by value, so scaling and tinting leave a label's cached runs untouched. Sizes go
// from reference to screen pixels: 36 at scale 0.5 becomes 18. The vertical alignment is left for
// the caller to set.
DrawCommand textCommand(const Rect& r, std::vector<TextRun> runs, float scale, Color tint, TextAlign align, bool wrap) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.center = r.center();
    c.size = r.size();
    for (TextRun& run : runs) {
        run.size *= scale;
        run.color = run.color * tint;
    }
    c.runs = std::move(runs);
    c.align = align;
    c.wrap = wrap;
    return c;
}

// Trims left and right only. A width of 100 with dx 28 leaves 44; one under 56 ends at zero rather
// than negative.
Rect inset(const Rect& r, float dx) { return {r.x + dx, r.y, std::max(0.0f, r.width - 2 * dx), r.height}; }

// The largest rect of the picture's aspect that fits, centred.
Rect fitted(const Rect& r, Vec2 picture) {
    // An empty picture or rect has no usable aspect, so the rect comes back unchanged and nothing
    // is divided by zero.
    if (picture.x <= 0 || picture.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = picture.x / picture.y;
    // The wider of the two decides which side is filled: a 50x50 picture in a 200x100 rect (aspect
    // 2 against 1) takes the full height and becomes 100x100, with 50 free on either side.
    Vec2 size = r.width / r.height > aspect ? Vec2{r.height * aspect, r.height} : Vec2{r.width, r.width / aspect};
    const Vec2 c = r.center();
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

}  // namespace

void UiSystem::draw(DrawList& out) {
    const std::vector<Node>& nodes = frameLayout();
    // The cast to a dropdown costs, and most scenes have none to find.
    const bool dropdowns = !engine_.scene().listOf<Dropdown>().empty();
    for (const Node& n : nodes) drawNode(n, dropdowns, out);
    // A second pass, so that the ring is added after every node and a later neighbour does not
    // cover it.
    for (const Node& n : nodes)
        if (focused_ && n.object->getComponent<Selectable>() == focused_.get()) drawFocusRing(n, out);
    // The open list goes last to lie over all the rest, the ring included. `at` receives the node
    // of the open dropdown, whose rect and scale place the list.
    const Node* at = nullptr;
    if (const Dropdown* d = openDropdown(nodes, &at)) drawOpenList(*d, *at, out);
}

void UiSystem::drawNode(const Node& node, bool dropdowns, DrawList& out) {
    const SceneObject& o = *node.object;
    // Mirrored elements have a negative scale; text sizes and paddings need its magnitude, and
    // pictures get the mirroring through their flip flags.
    const float scale = std::fabs(node.place.scale.y);
    const Selectable* widget = o.getComponent<Selectable>();
    // A switched-off widget still shows, greyed like a non-interactable one: it takes no presses.
    const bool switchedOff = widget && !widget->enabled();
    if (widget && !widget->isActiveAndEnabled()) widget = nullptr;
    // This tint reaches only the image on the widget's own object. A Text there takes just the
    // inherited colour, and a dropdown's caption works out its own tint below.
    const Color stateTint = widget ? widget->tint(stateOf(*widget))
                                   : (switchedOff ? o.getComponent<Selectable>()->disabledColor : Color{});

    if (const UiImage* image = o.getComponent<UiImage>(); image && image->isActiveAndEnabled()) {
        DrawCommand c;
        c.kind = image->sprite.empty() ? DrawCommand::Kind::rect : DrawCommand::Kind::sprite;
        if (!image->sprite.empty()) c.sprite = image->sprite.file;
        // The picture's pixel size is looked up only when the aspect matters; a plain rectangle
        // fills the whole rect.
        const Rect r = image->preserveAspect && !image->sprite.empty() ? fitted(node.rect, art_.pixelSize(image->sprite.file))
                                                                        : node.rect;
        c.center = r.center();
        c.size = r.size();
        c.rotation = node.place.rotation;
        c.flipX = node.place.scale.x < 0;
        c.flipY = node.place.scale.y < 0;
        // Channels multiply, so an image at alpha 0.5 in a state tint of alpha 0.5 shows at 0.25
        // before the inherited colour is applied.
        c.color = image->color * stateTint * node.inherited;
        out.add(std::move(c));
    }
    if (const Text* text = o.getComponent<Text>(); text && text->isActiveAndEnabled()) {
        const std::vector<TextRun>& runs = text->runs();
        // A label whose runs are all empty adds no command.
        if (std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return !r.text.empty(); })) {
            DrawCommand c = textCommand(node.rect, runs, scale, node.inherited, text->alignment, text->wrap);
            c.valign = text->verticalAlignment;
            out.add(std::move(c));
        }
    }
    // The check for options must come first: clamping needs an upper bound of at least 0. With
    // three options left, a value of 5 shows the option at index 2.
    if (const auto* d = dropdowns ? dynamic_cast<const Dropdown*>(widget) : nullptr; d && !d->options.empty()) {
        const Color tint = node.inherited * (d->interactable ? Color{} : d->disabledColor);
        // The options may have shrunk in code since the value was set.
        const int shown = std::clamp(d->value(), 0, static_cast<int>(d->options.size()) - 1);
        TextRun run{d->options[shown], false, false, d->textColor, d->fontSize};
        out.add(textCommand(inset(node.rect, kTextPadding * scale), {run}, scale, tint, TextAlign::left, false));
    }
}

// A ring around the focused control, in every scene's light and dark alike.
void UiSystem::drawFocusRing(const Node& node, DrawList& out) const {
    const float scale = std::fabs(node.place.scale.y);
    const float t = kRingWidth * scale, gap = kRingGap * scale;
    // Grows the rect by gap plus thickness on each side. At scale 1 that is 13, so a 100x50
    // control gets a 126x76 ring.
    const Rect r{node.rect.x - gap - t, node.rect.y - gap - t, node.rect.width + 2 * (gap + t),
                 node.rect.height + 2 * (gap + t)};
    // The horizontal bars take the full width and the vertical ones fit between them (76 - 14 = 62
    // high in that example), so no corner is drawn twice.
    const Rect sides[] = {{r.x, r.y, r.width, t}, {r.x, r.y + r.height - t, r.width, t},
                          {r.x, r.y + t, t, r.height - 2 * t}, {r.x + r.width - t, r.y + t, t, r.height - 2 * t}};
    for (const Rect& side : sides) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::rect;
        c.center = side.center();
        c.size = side.size();
        c.color = kRingColor;
        out.add(std::move(c));
    }
}

void UiSystem::drawOpenList(const Dropdown& d, const Node& node, DrawList& out) const {
    const float scale = std::fabs(node.place.scale.y);
    const auto items = d.itemRects(node.rect, static_cast<float>(screenOf(engine_).height));
    if (items.empty()) return;
    // Adds a sprite when there is one and a plain rectangle otherwise, for the backdrop and the
    // chosen option alike.
    auto picture = [&out](const Sprite& sprite, const Rect& r, Color color) {
        DrawCommand c;
        c.kind = sprite.empty() ? DrawCommand::Kind::rect : DrawCommand::Kind::sprite;
        if (!sprite.empty()) c.sprite = sprite.file;
        c.center = r.center();
        c.size = r.size();
        c.color = color;
        out.add(std::move(c));
    };
    const float pad = kListPadding * scale;
    const Rect& first = items.front();
    const Rect& last = items.back();
    // Items run top to bottom while y grows upwards, so the last item gives the lower edge and the
    // first the upper. With 50-high items from y 200 down to y 100 and a pad of 10, the backdrop
    // starts at 90 and is 200 + 50 - 100 + 20 = 170 high.
    picture(d.listSprite, {first.x - pad, last.y - pad, first.width + 2 * pad, first.y + first.height - last.y + 2 * pad},
            d.itemColor);
    // Item i shows option i, so itemRects() must not return more rects than there are options.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool chosen = static_cast<int>(i) == d.value();
        // Added before the text so that it lies behind it; the chosen option is also set in bold.
        if (chosen) picture(d.itemSprite, items[i], d.selectedColor);
        TextRun run{d.options[i], chosen, false, chosen ? d.selectedTextColor : d.textColor, d.fontSize};
        out.add(textCommand(inset(items[i], kTextPadding * scale), {run}, scale, Color{}, TextAlign::left, false));
    }
}

}  // namespace sw
