// What loading a scene costs per object, in instructions, for scene files of 100, 1,000 and
// 10,000 objects: the file's text read as JSON, its objects built, checked and linked, and
// adopted by the scene with their created and start calls. Counted by valgrind's callgrind, so
// the figures do not wobble with the machine's load; a loader that stays linear in the object
// count gives about the same figure at every size. The program runs itself under callgrind once
// per size, with counting switched on only around the load.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/platform_types.h"
#include "core/log.h"
#include "core/random.h"
#include "data/scene_file.h"
#include "game/register_types.h"
#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/templates.h"

#include "callgrind_counting.h"

namespace {

constexpr int kSizes[] = {100, 1000, 10000};

// A level's kind of object: a sprite with a collider and a tag, every tenth with a marker child
// and every tenth a portal that refers to another object.
std::string sceneText(int objects) {
    std::string s = R"({"name": "Generated", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        s.append(i ? ",\n" : "\n").append(R"({"id": "o)").append(n).append(R"(", "name": "Crate )").append(n);
        s.append(R"(", "tag": "Draggable", "layer": "Default", "position": [)")
            .append(std::to_string(i % 100))
            .append(", ")
            .append(std::to_string(i / 100))
            .append(", 0]");
        s.append(R"(, "components": [{"type": "SpriteRenderer", "sprite": "block.svg", "size": [1, 1], "order": 2},)");
        s.append(R"({"type": "BoxCollider", "size": [1, 1]})");
        if (i % 10 == 5) s.append(R"(, {"type": "PortalController", "Portal": "#o)").append(std::to_string(i - 5)).append(R"("})");
        s.append("]");
        if (i % 10 == 0) s.append(R"(, "children": [{"id": "o)").append(n).append(R"(-mark", "name": "Mark", "position": [0, 1, 0]}])");
        s.append("}");
    }
    return s + "]}";
}

std::filesystem::path tempDir() {
    return std::filesystem::temp_directory_path() / ("stepwise-load-cost-" + std::to_string(::getpid()));
}

// Inside callgrind: one load of a scene of `objects` objects, counted.
int measureOne(int objects) {
    sw::Log log;
    log.setEcho(false);
    sw::Random random;
    sw::TypeRegistry types;
    sw::registerPlatformTypes(types);
    stepwise::registerGameTypes(types);
    sw::TemplateStore templates;
    sw::Engine engine(log, random, types, templates);
    std::array<std::string, 32> layers;
    layers[0] = "Default";
    sw::SceneFileLoader loader(types, STEPWISE_ASSETS_DIR, layers);
    const std::string text = sceneText(objects);
    sw::LoadedScene loaded;
    std::vector<std::string> errors;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    const bool ok = loader.parseScene(text, "generated.json", loaded, errors);
    if (ok) {
        engine.scene().adopt(std::move(loaded.objects));
        engine.scene().runPendingStarts();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT("counted load");
    if (!ok) {
        std::fprintf(stderr, "the generated scene of %d objects does not load: %s\n", objects,
                     errors.empty() ? "" : errors.front().c_str());
        return 1;
    }
    return 0;
}

long long countedInstructions(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        std::string line;
        bool counted = false;
        long long total = -1;
        while (std::getline(in, line)) {
            if (line.rfind("desc: Trigger: Client Request: counted load", 0) == 0) counted = true;
            if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
                total = std::atoll(line.c_str() + line.find(':') + 1);
        }
        if (counted && total >= 0) return total;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--one") return measureOne(std::atoi(argv[2]));
    if (std::system("valgrind --version > /dev/null 2>&1") != 0) {
        std::printf("load instructions: valgrind is not installed (bash scripts/setup bench)\n");
        return 1;
    }
    const std::filesystem::path root = tempDir();
    std::vector<pid_t> running;
    for (int objects : kSizes) {
        const std::filesystem::path dir = root / std::to_string(objects);
        std::filesystem::create_directories(dir);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string out = "--callgrind-out-file=" + (dir / "cg.out").string();
            const std::string n = std::to_string(objects);
            ::execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", "--dump-instr=no",
                     "--log-file=/dev/null", out.c_str(), argv[0], "--one", n.c_str(), nullptr);
            std::_Exit(127);
        }
        running.push_back(pid);
    }
    std::vector<int> failed;
    for (pid_t pid : running) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        failed.push_back(!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    }
    int status = 0;
    for (std::size_t i = 0; i < running.size(); ++i) {
        const int objects = kSizes[i];
        const long long total = failed[i] ? -1 : countedInstructions(root / std::to_string(objects));
        if (total < 0) {
            std::printf("load instructions per object at %d objects: not measured\n", objects);
            status = 1;
        } else {
            std::printf("load instructions per object at %d objects: %lld\n", objects, total / objects);
        }
    }
    std::filesystem::remove_all(root);
    return status;
}
