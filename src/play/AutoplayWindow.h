#pragma once
// The window `household autoplay --window` plays its levels in: a play session with no player
// (the bot's inputs alone drive it), its own lines written to the command's output.

#include <iosfwd>
#include <memory>
#include <string>

#include "app/Autoplay.h"

std::unique_ptr<LevelScreen> OpenAutoplayWindow(const std::string& contentDir, std::ostream& out);
