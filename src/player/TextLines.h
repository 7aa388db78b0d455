#pragma once
// How a widget's text breaks into lines in its rectangle: word-wrapped to the rectangle's width,
// the lines centred, 1.15 times the text size apart. The window draws texts this way, and the
// content check measures them with the same font and the same breaks, without a window.

#include <memory>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

// Glyphs are rasterised once at this size and scaled.
constexpr float kUiFontPixels = 48;
constexpr float kUiLineSpacing = 1.15f;

struct TextLine {
    size_t from, to;  // byte offsets into the text
    float width;      // drawn width at the size asked for
};

// The lines of `text` at `size` pixels when wrapped to `width` with `font`.
std::vector<TextLine> BreakLines(const ImFont& font, const std::string& text, float width,
                                 float size);

// Adds the window's font to `atlas`: the first of its files found, with `file` set to it, or the
// built-in font, with `file` left empty, when there is none.
ImFont* AddUiFont(ImFontAtlas& atlas, std::string& file);

// The window's font, loaded on its own for measuring (no window, no drawing).
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    std::vector<TextLine> Lines(const std::string& text, float width, float size) const;

private:
    std::unique_ptr<ImFontAtlas> atlas_;
    ImFont* font_ = nullptr;
};
