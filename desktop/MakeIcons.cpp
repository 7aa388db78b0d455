// Writes the game's icons for the desktop: household.svg and household-SIZE.png for each size
// given, into the folder given first.
#include <cstdio>
#include <fstream>
#include <string>

#include "frontend/Icon.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

// Returns 2 for bad arguments and 1 when a PNG cannot be written. Sizes are handled in order, so
// icons made before a bad size stay on disk.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: household_icons FOLDER SIZE...\n");
        return 2;
    }
    std::string folder = argv[1];
    std::ofstream(folder + "/household.svg") << IconSvg();
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        // atoi gives 0 for text that does not start with a number, so the lower bound turns that
        // away too.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "household_icons: size '%s' is not in 8..1024\n", argv[i]);
            return 2;
        }
        std::string file = folder + "/household-" + std::to_string(size) + ".png";
        // Four bytes a pixel with no padding between rows: at size 64 a row is 256 bytes.
        if (!stbi_write_png(file.c_str(), size, size, 4, DrawIcon(size).data(), size * 4)) {
            std::fprintf(stderr, "household_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
