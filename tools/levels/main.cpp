/*
 * Passes the arguments after the program name to levels::tool::run and returns its result.
 */
#include <iostream>

#include "LevelTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return levels::tool::run(args, std::cout, std::cerr);
}
