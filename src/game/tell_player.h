#pragma once
#include <string>

namespace sw {
class Engine;
}

namespace stepwise {

// A short line for the player on the scene's notice panel (the first Notice of the scene); a
// scene without one only logs it.
void tellPlayer(sw::Engine& engine, const std::string& text);

}  // namespace stepwise
