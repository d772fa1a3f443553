/*
 * Sets up an engine that can build frames of draw commands for the render tests. The constructor
 * registers the screen, application and draw pass with the engine; tests then add a camera and
 * sprites and read the commands back. No backend is set here, so a test that presents or captures
 * must set one.
 */
#pragma once
#include <string>
#include <vector>

#include "core/application.h"
#include "data/project.h"
#include "render/camera.h"
#include "render/draw_list.h"
#include "render/render_system.h"
#include "render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace test {

// A bare engine with a screen, the application (for the quality level) and the draw pass,
// drawing the pictures of tests/fixtures/render.
struct RenderFixture : EngineFixture {
    explicit RenderFixture(std::vector<sw::QualityLevel> levels = {}, sw::Screen size = {})
        : screen(size), render(engine, screen, levels, STEPWISE_FIXTURES_DIR "/render") {
        app.setQualityLevelCount(static_cast<int>(levels.size()));
        engine.provide(screen);
        engine.provide(app);
        engine.provide(render);
    }

    // orthographicSize is half the view's height in world units: 5.4 shows 10.8 units, which on
    // 1080 pixels makes 100 pixels to a unit.
    sw::Camera& camera(sw::Vec3 eye = {0, 0, -10}, float orthographicSize = 5.4f, const std::string& tag = "MainCamera") {
        sw::SceneObject& o = scene().createObject("Camera");
        o.setTag(tag);
        o.transform().setLocalPosition(eye);
        auto& c = o.addComponent<sw::Camera>();
        c.orthographicSize = orthographicSize;
        return c;
    }

    sw::SpriteRenderer& sprite(const std::string& file, sw::Vec3 at, int order = 0) {
        sw::SceneObject& o = scene().createObject(file);
        o.transform().setLocalPosition(at);
        auto& s = o.addComponent<sw::SpriteRenderer>();
        s.sprite = {file};
        s.order = order;
        return s;
    }

    // Builds the list without running an engine frame, and returns a copy that later builds leave
    // alone.
    std::vector<sw::DrawCommand> drawn() {
        render.buildFrame();
        return render.lastFrame().commands();
    }

    // Members are made in the order declared, and render takes the screen in its constructor, so
    // screen must stay above it.
    sw::Screen screen;
    sw::Application app;
    sw::RenderSystem render;
};

}  // namespace test
