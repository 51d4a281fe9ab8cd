#pragma once
// Gets glyphs into the atlas before a label shows them. Rasterising a Chinese glyph takes the better
// part of a tenth of a millisecond, so a screen that appears with dozens of new ones (the level-complete
// panel, the shop) would stall its first frame by a few; instead the texts a player can meet are queued
// ahead and rasterised a little every frame, within a time budget.
//
// What is queued: when a scene starts, every label of it (hidden screens included) first, then every
// "text" field of every document loaded so far and of every scene of the build list (loading those
// documents now, so the shop's labels are ready before the shop opens); every frame, the texts that
// code announced it will write (UISystem::PrepareText).
#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::sdl {

class FontAtlas;

class GlyphWarmer {
public:
    // The texts a newly started scene can show, most urgent last.
    static std::vector<std::string> SceneTexts(Engine& engine);

    // Queues the characters of a text that the atlas does not have yet.
    void Queue(const FontAtlas& atlas, const std::string& text);
    // Rasterises queued glyphs until the budget, counted from `since`, is spent (one at least).
    void Rasterise(FontAtlas& atlas, std::chrono::steady_clock::time_point since, std::chrono::microseconds budget);
    size_t pending() const { return pending_.size(); }

private:
    std::vector<char32_t> pending_;  // a stack: the last queued goes first
    std::unordered_set<char32_t> queued_;
};

}  // namespace platform::sdl
