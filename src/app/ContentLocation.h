#pragma once
// Where the game's content is. In order: the folder named on the command line; else
// $HOUSEHOLD_DATA; else, for the executable of a build folder, the source tree's own content;
// else the data folder installed beside the executable (bin/../share/household). A content/
// folder in the working folder is used only when named, so a stray one never takes over.

#include <string>

struct ContentLocation {
    std::string folder;   // empty when none was found
    std::string problem;  // why not, to print
};

ContentLocation LocateContent(const std::string& named);
