// The household command: run scenario scripts, check the content, the monkey and the bot,
// headless; playing in a window is household-play's (CommandLine.h).
#include "app/CommandLine.h"
#include "app/HeapSettings.h"

int main(int argc, char** argv) {
    KeepFreedHeap();
    return RunCommandLine(argc, argv, nullptr);
}
