/*
 * Turns one table of coloured shapes in a unit square into two outputs, a smoothed RGBA bitmap and
 * an SVG string. Both walk the table in order, so a later shape covers an earlier one, and both
 * cut the result to the same rounded tile: the bitmap by testing sample points, the SVG through a
 * clip path. A change to the table or the tile constants therefore shows in both.
 */
#include "frontend/Icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

// Shapes in a unit square, y down, drawn in order; every one is clipped to the rounded tile.
struct Shape {
    enum Kind { Rect, Triangle } kind;
    float x0, y0, x1, y1, x2, y2;  // a rectangle's corners, or a triangle's three points
    Colour colour;
};

constexpr float kTile0 = 0.04f, kTile1 = 0.96f, kTileRadius = 0.18f;

constexpr Shape kShapes[] = {
    {Shape::Rect, kTile0, kTile0, kTile1, kTile1, 0, 0, {126, 200, 227}},        // sky
    {Shape::Rect, kTile0, 0.78f, kTile1, kTile1, 0, 0, {93, 163, 74}},           // hill
    {Shape::Rect, 0.64f, 0.22f, 0.72f, 0.40f, 0, 0, {156, 58, 48}},              // chimney
    {Shape::Rect, 0.24f, 0.46f, 0.76f, 0.82f, 0, 0, {244, 227, 193}},            // walls
    {Shape::Triangle, 0.14f, 0.49f, 0.50f, 0.17f, 0.86f, 0.49f, {200, 69, 58}},  // roof
    {Shape::Rect, 0.44f, 0.62f, 0.56f, 0.82f, 0, 0, {138, 90, 50}},              // door
    {Shape::Rect, 0.29f, 0.55f, 0.39f, 0.65f, 0, 0, {255, 227, 138}},            // windows
    {Shape::Rect, 0.61f, 0.55f, 0.71f, 0.65f, 0, 0, {255, 227, 138}},
};

// Clamping to the inner rectangle (0.22 to 0.78) finds the nearest point that may be a corner's
// centre, so one distance test covers corners and edges. (0.05, 0.05) is 0.0578 squared from
// (0.22, 0.22), above 0.0324, so it is outside; (0.05, 0.5) gives 0.0289 and is inside.
bool InTile(float x, float y) {
    float cx = std::clamp(x, kTile0 + kTileRadius, kTile1 - kTileRadius);
    float cy = std::clamp(y, kTile0 + kTileRadius, kTile1 - kTileRadius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kTileRadius * kTileRadius && x >= kTile0 &&
           x <= kTile1 && y >= kTile0 && y <= kTile1;
}

// The cross product's sign tells which side of the line from a to b the point lies on; zero is on
// the line.
float Side(float ax, float ay, float bx, float by, float x, float y) {
    return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
}

bool Inside(const Shape& s, float x, float y) {
    if (s.kind == Shape::Rect) return x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1;
    float d0 = Side(s.x0, s.y0, s.x1, s.y1, x, y);
    float d1 = Side(s.x1, s.y1, s.x2, s.y2, x, y);
    float d2 = Side(s.x2, s.y2, s.x0, s.y0, x, y);
    // Accepting all signs alike, either way round, lets a triangle's points be listed clockwise or
    // anticlockwise.
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

}  // namespace

std::vector<std::uint8_t> DrawIcon(int size) {
    constexpr int kSamples = 4;
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4, 0);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4×4 grid in the pixel: at size 16 the first
                    // is at 0.125 / 16.
                    float x = (px + (sx + 0.5f) / kSamples) / size;
                    float y = (py + (sy + 0.5f) / kSamples) / size;
                    if (!InTile(x, y)) continue;
                    Colour c{0, 0, 0};
                    // No early exit: the last shape that holds the sample must win.
                    for (const Shape& s : kShapes)
                        if (Inside(s, x, y)) c = s.colour;
                    r += c.r, g += c.g, b += c.b, covered += 1;
                }
            std::uint8_t* p = &pixels[(std::size_t(py) * size + px) * 4];
            // Outside the tile the pixel keeps its zeroes, and the averages below never divide by
            // zero.
            if (covered == 0) continue;
            // Colour is averaged over the covered samples alone and coverage goes into alpha, so
            // edges don't darken. With 4 of 16 samples covered, alpha is 63.75, rounded to 64.
            p[0] = std::uint8_t(std::lround(r / covered));
            p[1] = std::uint8_t(std::lround(g / covered));
            p[2] = std::uint8_t(std::lround(b / covered));
            p[3] = std::uint8_t(std::lround(255 * covered / (kSamples * kSamples)));
        }
    return pixels;
}

std::string IconSvg() {
    // Unit coordinates become 256ths of the drawing with two decimals, so 0.04 is written as
    // 10.24.
    auto u = [](float v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", double(v) * 256);
        return std::string(text);
    };
    auto fill = [](Colour c) {
        // Exactly a '#', six hex digits and the terminator.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
        return std::string(hex);
    };
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <clipPath id=\"tile\"><rect x=\"" +
        u(kTile0) + "\" y=\"" + u(kTile0) + "\" width=\"" + u(kTile1 - kTile0) + "\" height=\"" +
        u(kTile1 - kTile0) + "\" rx=\"" + u(kTileRadius) + "\"/></clipPath>\n" +
        "  <g clip-path=\"url(#tile)\">\n";
    for (const Shape& s : kShapes) {
        if (s.kind == Shape::Rect)
            svg += "    <rect x=\"" + u(s.x0) + "\" y=\"" + u(s.y0) + "\" width=\"" +
                   u(s.x1 - s.x0) + "\" height=\"" + u(s.y1 - s.y0) + "\" fill=\"" +
                   fill(s.colour) + "\"/>\n";
        else
            svg += "    <polygon points=\"" + u(s.x0) + "," + u(s.y0) + " " + u(s.x1) + "," +
                   u(s.y1) + " " + u(s.x2) + "," + u(s.y2) + "\" fill=\"" + fill(s.colour) +
                   "\"/>\n";
    }
    return svg + "  </g>\n</svg>\n";
}
