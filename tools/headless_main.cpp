// escape-house-headless: plays walkthrough scripts on the game with virtual time and no window.
#include <iostream>

#include "Game.h"
#include "platform/headless/CommandLine.h"

int main(int argc, char** argv) {
    rt::headless::Boot boot{ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe};
    return rt::headless::runHeadless({argv + 1, argv + argc}, boot, std::cerr);
}
