/*
 * Reads the stored theme index on Awake and copies the matching entry of gredColors to each sprite
 * that still resolves.
 */
#include "meta/GradiandColors.h"

#include "core/ProgressStore.h"
#include "meta/ThemeList.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void GradiandColors::Awake() {
    indexCount = ProgressStore::GetThemeIndex();
    ChangeColor();
}

void GradiandColors::ChangeColor() {
    const platform::Color* color = ThemeEntry(*this, "GradiandColors", "gredColors", gredColors, indexCount);
    // Without an entry the sprites keep the colour they have.
    if (!color) return;
    for (const auto& h : gradiant)
        if (platform::SpriteRenderer* sprite = h.Get()) sprite->color = *color;
}

}  // namespace game
