#pragma once
// PNGs of the window.

#include <filesystem>
#include <string>

#include "platform/Math.h"

// Reads the current framebuffer (`size` pixels) and writes it as an RGB PNG, top row first.
// False (and `problem` set) when the file cannot be written.
bool WriteScreenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& problem);
// A new file name under $XDG_DATA_HOME/household/screenshots for the F12 key.
std::filesystem::path NextScreenshotFile();
