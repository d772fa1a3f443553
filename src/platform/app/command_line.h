#pragma once
#include "app/host.h"

namespace sw {

// The program's command line: the window, the headless runner and the checker.
// Returns the process exit code (2 for a bad command line or input script).
int runCommandLine(int argc, char** argv, const TypeRegistration& registerGameTypes);

}  // namespace sw
