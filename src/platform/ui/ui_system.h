#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "render/art_sizes.h"
#include "render/draw_list.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/system.h"
#include "ui/layout.h"
#include "ui/selectable.h"

namespace sw {

class Button;
class Canvas;
class Dropdown;
class Engine;
class Input;
class SceneObject;
class Selectable;
class Slider;
class UIRect;

// Runs the canvases: presses and key focus in the pointer step (before the world's colliders,
// so a press the UI takes never reaches them), and the drawing of every canvas on top of the
// world.
class UiSystem : public System {
public:
    // artDir: where the pictures are, for images that keep their aspect.
    UiSystem(Engine& engine, std::filesystem::path artDir);

    void pointerCalls() override;
    void beforeUnload() override;
    void afterLoad() override;

    // Appends every canvas, by sort order then hierarchy order, and an open dropdown's list.
    // Added as the renderer's overlay once the engine has a RenderSystem.
    void draw(DrawList& out);

    // The centre in screen pixels of the active UI element at an object path.
    bool locate(const std::string& path, Vec2& centre) const;

    Selectable* focused() const { return focused_.get(); }

    // One laid-out element of an active canvas, in draw order.
    struct Node {
        SceneObject* object = nullptr;
        Placement place;
        Rect rect;
        Color inherited{1, 1, 1, 1};  // dimming from a non-interactable widget above it
        bool navigable = true;        // its canvas allows key focus
    };
    std::vector<Node> layout() const;

    // The topmost element under a point that takes presses, and the widget it belongs to.
    struct Hit {
        SceneObject* object = nullptr;
        Selectable* widget = nullptr;  // nullptr: it only blocks
    };
    Hit hitTest(const std::vector<Node>& nodes, Vec2 point) const;

    // What a layout read, so that the draw can tell whether the frame's code changed any of it.
    struct SeenObject {
        const SceneObject* object = nullptr;
        bool active = false;
        std::uint64_t version = 0;  // its transform and every one above it
        std::size_t children = 0;
        const UIRect* rect = nullptr;
        Vec2 anchorMin, anchorMax, pivot, size;
        Slider* slider = nullptr;
        const Selectable* widget = nullptr;
        bool live = false, interactable = false, enabled = false;
        Color disabledColor;
        friend bool operator==(const SeenObject&, const SeenObject&) = default;
    };
    struct SeenCanvas {
        const Canvas* canvas = nullptr;
        Vec2 referenceResolution;
        int matchMode = 0;
        float matchWidthOrHeight = 0;
        int sortOrder = 0;
        bool navigation = false;
        friend bool operator==(const SeenCanvas&, const SeenCanvas&) = default;
    };
    struct LayoutInputs {
        int screenWidth = 0, screenHeight = 0;
        const Selectable* focused = nullptr;
        std::vector<SeenCanvas> canvases;
        std::vector<SeenObject> objects;
    };

private:
    // Lays the canvases out into `nodes` and notes what it read in `inputs`; without `nodes`,
    // only tells whether everything read is as `inputs` says (then nothing is laid out).
    bool walk(std::vector<Node>* nodes, LayoutInputs& inputs) const;
    std::vector<Canvas*> rootCanvases() const;
    static std::vector<SeenCanvas> seenCanvases(const std::vector<Canvas*>& canvases);
    // The screen, the focus and the canvases are as `inputs` saw them.
    bool sameOutside(const std::vector<SeenCanvas>& canvases, const LayoutInputs& inputs) const;
    // Whether the kept layout still holds, told without walking the canvases' trees.
    bool unchanged() const;
    // The kept layout, built again only when something it was built from has changed (the
    // frame's code runs between the presses and the draw and may move, show or hide widgets).
    const std::vector<Node>& frameLayout();
    void joinRenderer();
    void handlePointer(Input& input, const std::vector<Node>& nodes);
    bool handleOpenList(Input& input, const std::vector<Node>& nodes);
    void handleKeys(Input& input, const std::vector<Node>& nodes);
    Dropdown* openDropdown(const std::vector<Node>& nodes, const Node** at = nullptr) const;
    SelectState stateOf(const Selectable& s) const;
    // `dropdowns`: the scene has any.
    void drawNode(const Node& node, bool dropdowns, DrawList& out);
    void drawFocusRing(const Node& node, DrawList& out) const;
    void drawOpenList(const Dropdown& dropdown, const Node& node, DrawList& out) const;

    Engine& engine_;
    ArtSizes art_;
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
    Ref<Selectable> focused_;
    std::vector<Node> nodes_;
    LayoutInputs inputs_;
    std::uint64_t seenWatched_ = 0;  // the scene's count of changes to watched objects when inputs_ were read
    bool laidOut_ = false;  // nodes_ and inputs_ belong to this scene
    bool pressTaken_ = false;  // the press in progress went to the UI
    bool keysInUse_ = false;   // keys moved focus since the last press of the pointer; kept across scenes
    bool overlayAdded_ = false;
};

}  // namespace sw
