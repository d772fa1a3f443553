#pragma once
#include <string>

namespace sw {

// Whether the desktop has a program for the address's scheme (http, https or mailto). On Linux
// this asks xdg-mime for the scheme's default handler; SDL's own open reports success even when
// nothing can open the address, so without this the player would never learn it went nowhere.
// Elsewhere it answers true and leaves it to the system.
bool desktopHandlesAddress(const std::string& url);

}  // namespace sw
