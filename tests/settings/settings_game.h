/*
 * Shared ground for the settings tests: a headless game that can start the music from an inline
 * scene, change scenes, find components and report which music voices the silent backend holds.
 * The music helpers look at the backend's voices and not at the component, so tests judge what
 * would be heard. A test that needs music calls withMusic() before open(), and the player then
 * carries over.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/silent_backend.h"
#include "settings/music_player.h"
#include "support/headless.h"

namespace settings_test {

// The object the start-up scene carries the music on.
inline const char* kMusicScene = R"({"name": "Music Home", "objects": [
  {"id": "music", "name": "Music Player", "components": [
    {"type": "AudioSource", "clip": "music", "loop": true, "playOnStart": true}, {"type": "MusicPlayer"}]}]})";

// A headless run on the shipped assets, with what the sound tests read.
struct Game : test::HeadlessGame {
    using test::HeadlessGame::HeadlessGame;
    void withMusic() {
        ASSERT_TRUE(loadText(kMusicScene));
        frames(1);
    }
    void open(const std::string& scene) {
        host.engine.scenes().load(scene);
        // The scene name is checked after these frames, once the requested load has had time to
        // take effect.
        frames(2);
        ASSERT_EQ(host.engine.scenes().activeName(), scene);
    }
    template <class T>
    T& first() {
        T* c = host.engine.scene().findFirst<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    template <class T>
    T& at(const std::string& path) {
        sw::SceneObject* o = host.engine.scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    int musicPlayers() {
        int n = 0;
        // Counts active, enabled players alone, so a switched-off duplicate does not show up here.
        for (const sw::Component* c : host.engine.scene().components())
            n += c->isActiveAndEnabled() && dynamic_cast<const stepwise::MusicPlayer*>(c);
        return n;
    }
    // The voices the sound card would be playing the music on right now.
    std::vector<sw::SilentBackend::Voice> musicVoices() const {
        std::vector<sw::SilentBackend::Voice> out;
        // The cast to a reference throws std::bad_cast if the host runs on another backend.
        const auto& silent = dynamic_cast<const sw::SilentBackend&>(host.audio->backend());
        // Voices are looked up by id from 1 to 499; ids that no longer have a voice are skipped.
        for (sw::VoiceId id = 1; id < 500; ++id)
            if (auto v = silent.voice(id); v && v->clip == "music") out.push_back(*v);
        return out;
    }
    float heardMusicVolume() const {
        const auto voices = musicVoices();
        EXPECT_EQ(voices.size(), 1u);
        // -1 lies outside the volume range, so a missing voice cannot pass for silence.
        return voices.empty() ? -1.0f : voices.front().volume;
    }
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& e : host.log.entries()) n += e.text == text;
        return n;
    }
};

}  // namespace settings_test
