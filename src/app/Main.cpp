// The household command: run scenario scripts, check the content, the monkey and the bot,
// headless; playing in a window is household-play's (CommandLine.h).
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return RunCommandLine(argc, argv, nullptr);
}
