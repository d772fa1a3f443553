#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "menus/pause_menu_handler.h"
#include "render/camera.h"
#include "support/headless.h"
#include "ui/button.h"
#include "ui/image.h"

namespace menus_test {

// Plays input into the next frame, as the platform would: widgets are pressed through the
// real hit test (down in one frame, up in the next), keys go down or up.
class InputFeed : public sw::System {
public:
    explicit InputFeed(sw::Host& host) : host_(host) { host.engine.addSystem(*this); }
    void click(const std::string& path) { queue_.push_back(path); }
    void key(const std::string& name, bool down) { keys_.push_back({name, down}); }
    // The pointer at a screen point in the next frame, pressed, held or let go.
    enum class Press { down, held, up };
    void pointer(sw::Vec2 at, Press press) { pointers_.push_back({at, press}); }
    bool idle() const { return queue_.empty() && !releasing_ && pointers_.empty(); }

    void readEvents() override {
        for (const auto& [name, down] : keys_) host_.input.key(name, down);
        keys_.clear();
        if (!pointers_.empty()) {
            const auto [at, press] = pointers_.front();
            pointers_.pop_front();
            host_.input.pointerMoved(at);
            if (press != Press::held) host_.input.pointerButton(press == Press::down);
            return;
        }
        if (releasing_) {
            host_.input.pointerButton(false);
            releasing_ = false;
            return;
        }
        if (queue_.empty()) return;
        sw::Vec2 centre;
        const std::string path = queue_.front();
        queue_.pop_front();
        ASSERT_TRUE(host_.ui->locate(path, centre)) << "nothing to click at " << path;
        host_.input.pointerMoved(centre);
        host_.input.pointerButton(true);
        releasing_ = true;
    }

private:
    sw::Host& host_;
    std::deque<std::string> queue_;
    std::vector<std::pair<std::string, bool>> keys_;
    std::deque<std::pair<sw::Vec2, Press>> pointers_;
    bool releasing_ = false;
};

// A headless run of the shipped game that starts from a clean pause flag.
struct MenuGame : test::HeadlessGame {
    explicit MenuGame(sw::Application::Platform platform = sw::Application::Platform::desktop, Tweak tweak = {})
        : test::HeadlessGame(platform, std::move(tweak)), feed(host) {
        stepwise::PauseMenuHandler::GameIsPaused = false;
    }
    ~MenuGame() { stepwise::PauseMenuHandler::GameIsPaused = false; }

    void open(const std::string& scene) {
        ASSERT_TRUE(start(scene)) << scene;
        frames(1);
    }
    // Clicks and runs until the press has been released.
    void click(const std::string& path) {
        feed.click(path);
        for (int i = 0; i < 5 && !feed.idle(); ++i) frames(1);
    }
    // Drags with the pointer from one world point to another over a few frames, as a hand does.
    void drag(sw::Vec3 from, sw::Vec3 to) {
        sw::Camera* camera = sw::Camera::main(host.engine.scene());
        ASSERT_NE(camera, nullptr);
        using Press = InputFeed::Press;
        feed.pointer(camera->worldToScreen(from), Press::down);
        for (int i = 1; i <= 6; ++i) feed.pointer(camera->worldToScreen(from + (to - from) * (i / 6.0f)), Press::held);
        feed.pointer(camera->worldToScreen(to), Press::up);
        for (int i = 0; i < 10 && !feed.idle(); ++i) frames(1);
        frames(1);
    }
    // Holds a key down for some frames, then lets it go.
    void holdKey(const std::string& name, int frameCount) {
        feed.key(name, true);
        frames(frameCount);
        feed.key(name, false);
        frames(1);
    }
    // Runs until the named scene is active and has had its first frame (its start calls);
    // false if it does not come within the frames.
    bool runUntil(const std::string& scene, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && sceneName() != scene; ++i) frames(1);
        if (sceneName() != scene) return false;
        frames(1);
        return true;
    }

    std::string sceneName() { return host.engine.scenes().activeName(); }
    int buildIndex() { return host.engine.scenes().activeBuildIndex(); }
    sw::SceneObject* find(const std::string& path) { return host.engine.scene().find(path); }
    bool shown(const std::string& path) {
        sw::SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    sw::Button& button(const std::string& path) {
        sw::SceneObject* o = find(path);
        if (!o || !o->getComponent<sw::Button>()) throw std::runtime_error("no button at " + path);
        return *o->getComponent<sw::Button>();
    }
    template <class T>
    T& first() {
        T* t = host.engine.scene().findFirst<T>();
        if (!t) throw std::runtime_error("no component of the asked type");
        return *t;
    }
    float fadeAlpha() { return find("Canvas/Fade")->getComponent<sw::UiImage>()->color.a; }
    double timeScale() { return host.engine.time().timeScale; }
    int sounds(const std::string& clip) {
        int n = 0;
        for (const auto& s : host.audio->record()) n += s.clip == clip;
        return n;
    }
    int errors() {
        int n = 0;
        for (const auto& e : host.log.entries()) n += e.level == sw::LogLevel::error;
        return n;
    }

    InputFeed feed;
};

}  // namespace menus_test
