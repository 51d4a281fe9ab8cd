/*
 * Tints a list of UI images with the colour that belongs to the stored theme index.
 */
#include "meta/ProgresBarColor.h"

#include "core/ProgressStore.h"
#include "meta/ThemeList.h"
#include "platform/ui/Image.h"

namespace game {

void ProgresBarColor::Awake() {
    indexCount = ProgressStore::GetThemeIndex();
    ChangeColor();
}

// The index is not read from the store again here; a later call uses whatever indexCount holds.
void ProgresBarColor::ChangeColor() {
    const platform::Color* color = ThemeEntry(*this, "ProgresBarColor", "colors", colors, indexCount);
    if (!color) return;
    for (const auto& h : Images)
        if (platform::Image* image = h.Get()) image->color = *color;
}

}  // namespace game
