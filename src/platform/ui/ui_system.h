#pragma once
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

private:
    void joinRenderer();
    void handlePointer(Input& input, const std::vector<Node>& nodes);
    bool handleOpenList(Input& input, const std::vector<Node>& nodes);
    void handleKeys(Input& input, const std::vector<Node>& nodes);
    Dropdown* openDropdown(const std::vector<Node>& nodes, const Node** at = nullptr) const;
    SelectState stateOf(const Selectable& s) const;
    void drawNode(const Node& node, DrawList& out);
    void drawFocusRing(const Node& node, DrawList& out) const;
    void drawOpenList(const Dropdown& dropdown, const Node& node, DrawList& out) const;

    Engine& engine_;
    ArtSizes art_;
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
    Ref<Selectable> focused_;
    bool pressTaken_ = false;  // the press in progress went to the UI
    bool keysInUse_ = false;   // keys moved focus since the last press of the pointer; kept across scenes
    bool overlayAdded_ = false;
};

}  // namespace sw
