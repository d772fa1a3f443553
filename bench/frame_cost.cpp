// What one headless frame of each scene costs, in instructions: frames 60 to 660 of a run that
// starts in the scene, counted by valgrind's callgrind (instruction counts do not wobble with
// the machine's load the way times do). The program runs itself under callgrind once per scene,
// four at a time, with counting switched on only around the measured frames.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "game/register_types.h"

#include "callgrind_counting.h"

namespace {

// These frames run before counting is switched on, so the cost of starting the scene and its first
// frames stays out of the figure.
constexpr int kWarmFrames = 60;
constexpr int kCountedFrames = 600;
constexpr int kAtOnce = 4;

// The process id keeps folders apart: the parent's holds the dumps, while each run under callgrind
// gets its own for its prefs.
std::filesystem::path tempDir() {
    return std::filesystem::temp_directory_path() / ("stepwise-frame-cost-" + std::to_string(::getpid()));
}

// Inside callgrind: one scene, counted frames only.
int measureOne(const std::string& scene) {
    const std::filesystem::path prefs = tempDir();
    int status = 0;
    {
        // The inner block destroys the host before its prefs folder is removed below.
        sw::HostOptions o;
        o.prefsDir = prefs;
        o.echoLog = false;
        sw::Host host(o, stepwise::registerGameTypes);
        std::vector<std::string> errors;
        std::string error;
        if (!host.init(errors) || !host.startScene(scene, error)) {
            std::fprintf(stderr, "cannot start '%s': %s\n", scene.c_str(), error.c_str());
            status = 1;
        } else {
            host.runFrames(kWarmFrames);
            // Counting is still off here, because main passes --instr-atstart=no; the counters are
            // cleared before it starts.
            CALLGRIND_ZERO_STATS;
            CALLGRIND_START_INSTRUMENTATION;
            host.runFrames(kCountedFrames);
            CALLGRIND_STOP_INSTRUMENTATION;
            // This text becomes the dump's trigger line, which countedInstructions searches for,
            // so the two strings must stay the same.
            CALLGRIND_DUMP_STATS_AT("counted frames");
        }
    }
    std::filesystem::remove_all(prefs);
    return status;
}

std::vector<std::string> buildList() {
    std::ifstream in(std::filesystem::path(STEPWISE_ASSETS_DIR) / "build.json");
    const nlohmann::json build = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& s : build.at("scenes")) names.push_back(s.at("name").get<std::string>());
    return names;
}

// The instructions of the dump written by the client request (the one whose trigger names it).
long long countedInstructions(const std::filesystem::path& dir) {
    // Callgrind also writes a dump when the program ends, so a folder can hold several files, and
    // only the one with the trigger counts.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        std::string line;
        bool counted = false;
        long long total = -1;
        while (std::getline(in, line)) {
            if (line.rfind("desc: Trigger: Client Request: counted frames", 0) == 0) counted = true;
            // The number follows the colon, and atoll skips the blanks before it: "totals:
            // 1200000" gives 1200000. If both lines occur, the later one wins.
            if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) total = std::atoll(line.c_str() + line.find(':') + 1);
        }
        if (counted && total >= 0) return total;
    }
    return -1;
}

bool haveValgrind() { return std::system("valgrind --version > /dev/null 2>&1") == 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--one") return measureOne(argv[2]);
    if (!haveValgrind()) {
        std::printf("frame instructions: valgrind is not installed (bash scripts/setup bench)\n");
        return 1;
    }
    const std::vector<std::string> scenes = buildList();
    const std::filesystem::path root = tempDir();
    std::vector<std::pair<pid_t, std::size_t>> running;
    // Indexed by scene rather than by finishing order, since the runs may end in any order.
    std::vector<int> failed(scenes.size(), 0);
    auto waitOne = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it->first == pid) {
                // A run fails if a signal ended it or its exit code is not 0: 1 from measureOne,
                // 127 when valgrind could not be started.
                failed[it->second] = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
                running.erase(it);
                break;
            }
    };
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::filesystem::path dir = root / std::to_string(i);
        std::filesystem::create_directories(dir);
        // With kAtOnce at 4, the fifth scene waits here until one of the first four has ended.
        if (running.size() >= kAtOnce) waitOne();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Each scene writes into its own numbered folder, so its dumps cannot be taken for
            // another scene's.
            const std::string out = "--callgrind-out-file=" + (dir / "cg.out").string();
            ::execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", "--dump-instr=no",
                     "--log-file=/dev/null", out.c_str(), argv[0], "--one", scenes[i].c_str(), nullptr);
            // Reached only if execlp fails. _Exit leaves without flushing output buffers copied
            // from the parent, which would otherwise print twice.
            std::_Exit(127);
        }
        running.push_back({pid, i});
    }
    while (!running.empty()) waitOne();
    int status = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const long long total = failed[i] ? -1 : countedInstructions(root / std::to_string(i));
        if (total < 0) {
            std::printf("frame instructions %s: not measured\n", scenes[i].c_str());
            status = 1;
        } else {
            // Whole-number division gives the cost of one frame: a total of 1200000 over 600
            // frames prints 2000.
            std::printf("frame instructions %s: %lld\n", scenes[i].c_str(), total / kCountedFrames);
        }
    }
    std::filesystem::remove_all(root);
    return status;
}
