#pragma once
#include <cstdint>

namespace sw {

class Host;

// The page's frame loop: one call per browser frame (requestAnimationFrame through
// emscripten_set_main_loop), never a blocking loop. It returns to the browser at once and
// keeps `host` alive for the life of the page; the run ends when the game quits, or after
// `frames` frames if not negative.
void runWebLoop(Host& host, std::int64_t frames);

}  // namespace sw
