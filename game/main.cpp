/*
 * Parses the command line and runs the game with it; a refused command line exits with 2, a help
 * request with 0.
 */
#include "engine/app/CommandLine.h"
#include "game/shell/GameApplication.h"

#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    auto options = eng::CommandLine::parse(argc, argv, error);
    if (!options) {
        std::cerr << "brassfield: " << error << "\n\n" << eng::CommandLine::usage();
        return 2;
    }
    if (options->help) {
        std::cout << eng::CommandLine::usage();
        return 0;
    }
    return runGame(*options);
}
