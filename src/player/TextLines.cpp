/*
 * Picks the interface font and breaks text into measured lines with it. BreakLines walks the text
 * once, recording byte ranges and not copies, so the offsets hold only for the very string passed
 * in. TextMeasure owns an atlas of its own and feeds its font to the same routine.
 */
#include "player/TextLines.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

namespace {

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

}  // namespace

ImFont* AddUiFont(ImFontAtlas& atlas, std::string& file) {
    for (const char* candidate : kFontFiles) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) continue;
        if (ImFont* font = atlas.AddFontFromFileTTF(candidate, kUiFontPixels)) {
            file = candidate;
            return font;
        }
    }
    file.clear();
    return atlas.AddFontDefault();
}

std::vector<TextLine> BreakLines(const ImFont& font, const std::string& text, float width,
                                 float size) {
    std::vector<TextLine> lines;
    if (text.empty() || size <= 0) return lines;
    float scale = size / font.FontSize;
    // At least one text size wide, so a very narrow or negative width still gives a workable wrap.
    float wrap = std::max(width, size);
    const char* begin = text.data();
    const char* at = begin;
    const char* end = begin + text.size();
    while (at < end) {
        const char* newline = std::find(at, end, '\n');
        const char* cut = font.CalcWordWrapPositionA(scale, at, newline, wrap);
        // Guards against a wrap that makes no progress, which would loop forever. At a newline it
        // gives an empty line, so "a\n\nb" yields three lines.
        if (cut == at) cut = std::min(newline, at + 1);
        lines.push_back({size_t(at - begin), size_t(cut - begin),
                         font.CalcTextSizeA(size, 1e9f, 0, at, cut).x});
        at = cut;
        while (at < end && (*at == ' ' || *at == '\n')) {
            bool wasNewline = *at == '\n';
            ++at;
            // One newline at most is consumed per line; eating more would lose blank lines.
            if (wasNewline) break;
        }
    }
    return lines;
}

TextMeasure::TextMeasure() : atlas_(std::make_unique<ImFontAtlas>()) {
    std::string file;
    font_ = AddUiFont(*atlas_, file);
    // Glyph widths come from the built atlas, so this must precede any call to Lines.
    atlas_->Build();
}

// Defined here because unique_ptr needs the complete ImFontAtlas to delete it.
TextMeasure::~TextMeasure() = default;

std::vector<TextLine> TextMeasure::Lines(const std::string& text, float width, float size) const {
    return BreakLines(*font_, text, width, size);
}
