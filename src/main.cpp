/*
 * Hands the command line to the engine's runner, together with the function that registers the
 * game's types.
 */
#include "app/command_line.h"
#include "game/register_types.h"

int main(int argc, char** argv) { return sw::runCommandLine(argc, argv, stepwise::registerGameTypes); }
