#include "app/url_handler.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#endif

namespace sw {

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" char** environ;

namespace {
// The scheme's part of xdg-mime's question, from a fixed list: nothing of the address itself
// ever reaches the command.
const char* schemeType(const std::string& url) {
    if (url.rfind("https:", 0) == 0) return "x-scheme-handler/https";
    if (url.rfind("http:", 0) == 0) return "x-scheme-handler/http";
    if (url.rfind("mailto:", 0) == 0) return "x-scheme-handler/mailto";
    return nullptr;
}
}  // namespace

bool desktopHandlesAddress(const std::string& url) {
    const char* type = schemeType(url);
    if (!type) return false;
    int out[2];
    if (pipe(out) != 0) return true;  // cannot ask: let the open try
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    char* argv[] = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"), const_cast<char*>("default"),
                    const_cast<char*>(type), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {  // no xdg-utils: xdg-open is missing too, so nothing opens the address
        close(out[0]);
        return false;
    }
    std::string answer;
    std::array<char, 256> buffer{};
    for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;) answer.append(buffer.data(), n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return answer.find_first_not_of(" \t\r\n") != std::string::npos;
}
#else
bool desktopHandlesAddress(const std::string&) { return true; }
#endif

}  // namespace sw
