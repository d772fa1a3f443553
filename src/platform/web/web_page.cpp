#include "web/web_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "anim/animator.h"
#include "app/host.h"
#include "render/camera.h"
#include "web/web_storage.h"

namespace sw {

namespace {
Host* page = nullptr;

EM_JS(int, jsOpenUrl, (const char* url), { return Module.stepwisePage.openUrl(UTF8ToString(url)) ? 1 : 0; });
EM_JS(int, jsShare, (const char* title, const char* subject, const char* text), {
    return Module.stepwisePage.share(UTF8ToString(title), UTF8ToString(subject), UTF8ToString(text)) ? 1 : 0;
});
EM_JS(void, jsCopy, (const char* text), { Module.stepwisePage.copy(UTF8ToString(text)); });
EM_JS(void, jsShown, (), { Module.stepwisePage.shown(); });
EM_JS(void, jsEnded, (), { Module.stepwisePage.ended(); });

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}
}  // namespace

void webPageAttach(Host& host) {
    page = &host;
    // Outside addresses open in a new tab; Application has already refused all but http(s) and mailto.
    host.app.setUrlHandler([](const std::string& url) { return jsOpenUrl(url.c_str()) != 0; });
    host.desktopBridge->setSharer([](const DesktopAndroidBridge::Share& s) {
        return jsShare(s.title.c_str(), s.subject.c_str(), s.text.c_str()) != 0;
    });
    host.desktopBridge->setClipboard([&host](const std::string& text) {
        host.clipboard.setText(text);
        jsCopy(text.c_str());
    });
}

void webPageShown() { jsShown(); }
void webPageEnded() { jsEnded(); }

}  // namespace sw

using sw::page;

// Called by the page inside the first tap or key press, when the browser lets sound start.
extern "C" EMSCRIPTEN_KEEPALIVE void stepwise_web_gesture() {
    if (page && page->soundDevice) page->soundDevice->startOpening();
}

// The phone's back gesture (the page's history) is the back key, as on Android.
extern "C" EMSCRIPTEN_KEEPALIVE void stepwise_web_back() {
    sw::pushKey(SDLK_AC_BACK, true);
    sw::pushKey(SDLK_AC_BACK, false);
}

// The page is being hidden or closed: what changed is written and stored now.
extern "C" EMSCRIPTEN_KEEPALIVE void stepwise_web_suspend() {
    if (!page) return;
    if (page->prefs) page->prefs->flush();
    sw::webStoreChanges();
}

// What the page's tests read: the scene, the panels on screen, the log's errors and the store.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stepwise_web_state() {
    static std::string text;
    if (!page) return "{}";
    const nlohmann::json dump = page->dump();
    nlohmann::json panels = nlohmann::json::array(), errors = nlohmann::json::array();
    // The panels: what the canvas shows at its top level (the HUD, a level's completion panel).
    for (const auto& o : dump.value("objects", nlohmann::json::array())) {
        const std::string path = o.value("path", "");
        if (o.value("activeInHierarchy", false) && path.rfind("Canvas/", 0) == 0 &&
            path.find('/', 7) == std::string::npos)
            panels.push_back(path);
    }
    for (const auto& l : dump.value("log", nlohmann::json::array()))
        if (l.value("level", "") == "error") errors.push_back(l.value("text", ""));
    nlohmann::json out = {{"scene", dump["scene"]["name"]},
                          {"buildIndex", dump["scene"]["buildIndex"]},
                          {"frame", dump["frame"]},
                          {"panels", panels},
                          {"errors", errors},
                          {"sound", page->audio ? page->soundDevice && page->soundDevice->opened() : false},
                          {"saveProblem", page->prefs ? page->prefs->saveProblem() : ""},
                          {"stored", sw::webStoreIdle()},
                          {"platform", sw::Application::toString(page->app.platform())},
                          {"prefs", dump.value("prefs", nlohmann::json::object())},
                          {"screen", {page->screen.width, page->screen.height}}};
    text = out.dump();
    return text.c_str();
}

// One object as the dump shows it (its world position, whether it is active, its animator's
// state if it has one), or "null".
extern "C" EMSCRIPTEN_KEEPALIVE const char* stepwise_web_object(const char* path) {
    static std::string text;
    text = "null";
    if (page)
        for (const auto& o : page->dump().value("objects", nlohmann::json::array()))
            if (o.value("path", "") == path) {
                nlohmann::json out = {{"path", o["path"]}, {"position", o["position"]},
                                      {"activeInHierarchy", o["activeInHierarchy"]}};
                if (const sw::SceneObject* found = page->engine.scene().find(path))
                    if (const auto* animator = found->getComponent<sw::Animator>()) out["animator"] = animator->currentState();
                text = out.dump();
                break;
            }
    return text.c_str();
}

// A world point where the main camera shows it, in the game's pixels from the bottom-left;
// "" without a camera.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stepwise_web_world_to_screen(double x, double y) {
    static std::string text;
    text.clear();
    if (page)
        if (const sw::Camera* cam = sw::Camera::main(page->engine.scene())) {
            const sw::Vec2 p = cam->worldToScreen({static_cast<float>(x), static_cast<float>(y), 0});
            text = std::to_string(p.x) + "," + std::to_string(p.y);
        }
    return text.c_str();
}

// The frames the game has run, cheaply, for a test that paces its input by them.
extern "C" EMSCRIPTEN_KEEPALIVE double stepwise_web_frame() { return page ? static_cast<double>(page->engine.time().frameCount) : -1; }

// The centre of a widget by its object path, in the game's pixels from the bottom-left; "" if
// there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stepwise_web_locate(const char* path) {
    static std::string text;
    sw::Vec2 centre{};
    text = page && page->ui->locate(path, centre) ? std::to_string(centre.x) + "," + std::to_string(centre.y) : "";
    return text.c_str();
}
