/*
 * Wraps a headless engine for tests that write their scene as JSON text. The constructor joins a
 * fixed camera with the given objects and templates and loads the result, so a test can look
 * objects up by path straight away. The counting methods read the log, the audio record and the
 * live scene, which lets a test compare what happened after it has run some frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "audio/audio.h"
#include "support/headless.h"

namespace test {

// A headless game on a scene written in the test: a camera plus the objects given.
struct MovingGame : HeadlessGame {
    // The objects text must be comma-separated JSON without a leading comma, since the comma after
    // the camera is added here when the text is not empty.
    explicit MovingGame(const std::string& objects, const std::string& templates = "") {
        std::string text = R"({"name": "Pieces", "objects": [
          {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera"}, {"type": "CameraShake"}]})";
        if (!objects.empty()) text += ", " + objects;
        text += "]";
        if (!templates.empty()) text += R"(, "templates": [)" + templates + "]";
        text += "}";
        EXPECT_TRUE(loadText(text)) << logText();
    }
    sw::SceneObject* find(const std::string& path) { return host.engine.scene().find(path); }
    template <class T>
    T& get(const std::string& path) {
        sw::SceneObject* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<T>();
    }
    int logged(const std::string& text, sw::LogLevel level) const {
        int n = 0;
        for (const auto& e : host.log.entries()) n += e.text == text && e.level == level;
        return n;
    }
    int warnings() const {
        int n = 0;
        for (const auto& e : host.log.entries()) n += e.level == sw::LogLevel::warning;
        return n;
    }
    std::string logText() const {
        std::string s;
        for (const auto& e : host.log.entries()) s += e.text + "\n";
        return s;
    }
    int sounds(const std::string& clip) const {
        int n = 0;
        for (const auto& s : host.audio->record()) n += s.clip == clip;
        return n;
    }
    int countNamed(const std::string& name) {
        int n = 0;
        // Objects already marked destroyed can still be in the list, so they are left out of the
        // count.
        for (const auto& o : host.engine.scene().objects()) n += !o->destroyed() && o->name() == name;
        return n;
    }
};

// Six decimals come out, so 2.001f is written as 2.001000 and stays right of a marker at 2.
inline std::string num(float v) {
    std::string s = std::to_string(v);
    return s;
}

}  // namespace test
