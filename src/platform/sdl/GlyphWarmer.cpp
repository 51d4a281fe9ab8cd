/*
 * Turns the strings a scene can show into single characters and feeds them to the font atlas a few
 * per call. SceneTexts gathers the strings, Queue stacks the characters still lacking, and
 * Rasterise pops them. Both keep pending_ and queued_ holding the same characters.
 */
#include "platform/sdl/GlyphWarmer.h"

#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"

namespace platform::sdl {

std::vector<std::string> GlyphWarmer::SceneTexts(Engine& engine) {
    std::vector<std::string> out;
    AssetLibrary& assets = engine.assets();
    for (const SceneEntry& entry : engine.scenes().buildList()) assets.LoadDocument(entry.file);
    // Must follow the loads above, or labels of scenes not yet opened would be missed.
    assets.CollectStrings("text", out);
    // The labels of the scene as it is now (code has filled some in) last: they are met first.
    Scene& scene = engine.scene();
    for (const Text* t : scene.FindObjectsOfType<Text>(true)) out.push_back(t->text);
    for (const WorldText* t : scene.FindObjectsOfType<WorldText>(true)) out.push_back(t->text);
    return out;
}

void GlyphWarmer::Queue(const FontAtlas& atlas, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const char32_t c = Utf8Next(text, i);
        // The insert fails for a character already waiting, so repeats are stacked once.
        if (atlas.IsCached(c) || !queued_.insert(c).second) continue;
        pending_.push_back(c);
    }
}

void GlyphWarmer::Rasterise(FontAtlas& atlas, std::chrono::steady_clock::time_point since,
                            std::chrono::microseconds budget) {
    bool first = true;
    while (!pending_.empty()) {
        // Checked between glyphs, so one slow glyph can overrun the budget.
        if (!first && std::chrono::steady_clock::now() - since > budget) break;
        first = false;
        const char32_t c = pending_.back();
        pending_.pop_back();
        queued_.erase(c);
        atlas.Glyph(c);
    }
}

}  // namespace platform::sdl
