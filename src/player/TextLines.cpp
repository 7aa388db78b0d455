#include "player/TextLines.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

const std::vector<std::string>& UiFontFiles() {
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
    };
    return files;
}

std::vector<TextLine> BreakLines(const ImFont& font, const std::string& text, float width,
                                 float size) {
    std::vector<TextLine> lines;
    if (text.empty() || size <= 0) return lines;
    float scale = size / font.FontSize;
    float wrap = std::max(width, size);
    const char* begin = text.data();
    const char* at = begin;
    const char* end = begin + text.size();
    while (at < end) {
        const char* newline = std::find(at, end, '\n');
        const char* cut = font.CalcWordWrapPositionA(scale, at, newline, wrap);
        if (cut == at) cut = std::min(newline, at + 1);
        lines.push_back({size_t(at - begin), size_t(cut - begin),
                         font.CalcTextSizeA(size, 1e9f, 0, at, cut).x});
        at = cut;
        while (at < end && (*at == ' ' || *at == '\n')) {
            bool wasNewline = *at == '\n';
            ++at;
            if (wasNewline) break;
        }
    }
    return lines;
}

TextMeasure::TextMeasure() : atlas_(std::make_unique<ImFontAtlas>()) {
    for (const std::string& file : UiFontFiles()) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        font_ = atlas_->AddFontFromFileTTF(file.c_str(), kUiFontPixels);
        if (font_) break;
    }
    if (!font_) font_ = atlas_->AddFontDefault();
    atlas_->Build();
}

TextMeasure::~TextMeasure() = default;

std::vector<TextLine> TextMeasure::Lines(const std::string& text, float width, float size) const {
    return BreakLines(*font_, text, width, size);
}
