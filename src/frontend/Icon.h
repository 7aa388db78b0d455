#pragma once
// The game's icon, drawn from a handful of flat shapes (a house on a hill under a sky): the same
// drawing as pixels for the window and the desktop's PNG sizes, and as SVG for the scalable icon.

#include <cstdint>
#include <string>
#include <vector>

// `size` × `size` RGBA pixels, rows from the top, edges smoothed by 4×4 samples a pixel.
std::vector<std::uint8_t> DrawIcon(int size);

// The same shapes as an SVG document, 256 units square.
std::string IconSvg();
