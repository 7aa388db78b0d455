/*
 * Saves the window's pixels as a PNG and picks unused, time-stamped names for such files. The two
 * functions are independent: a caller may pass NextScreenshotFile's result to WriteScreenshot,
 * which creates the folder.
 */
#include "frontend/Screenshot.h"

#include <epoxy/gl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "player/PlayerSettings.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FILE_ERRORS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

bool WriteScreenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& problem) {
    if (size.x <= 0 || size.y <= 0) {
        problem = "the window has no pixels to save";
        return false;
    }
    std::vector<unsigned char> pixels(size_t(size.x) * size_t(size.y) * 3);
    // Rows are packed without padding. The default alignment of 4 would pad a 5-pixel row from 15
    // to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Call this before the buffers are swapped; afterwards the back buffer's content is undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // GL rows run bottom up; PNG rows top down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), size.x, size.y, 3, pixels.data(), size.x * 3)) {
        problem = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::filesystem::path NextScreenshotFile() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path folder = DataFolder() / "screenshots";
    std::filesystem::path file = folder / (std::string("household-") + stamp + ".png");
    // A second shot within the same second gets "-2", the next "-3", so an existing picture is not
    // overwritten.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (std::string("household-") + stamp + "-" + std::to_string(n) + ".png");
    return file;
}
