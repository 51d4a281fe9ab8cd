/*
 * Pairs the sprite component's settings with text keys for a FieldList; it holds no drawing or
 * sorting code.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void SpriteRenderer::Describe(FieldList<SpriteRenderer>& f) {
    f.Add("sprite", &SpriteRenderer::sprite)
        .Add("color", &SpriteRenderer::color)
        .Add("sortingOrder", &SpriteRenderer::sortingOrder)
        .Add("flipX", &SpriteRenderer::flipX)
        .Add("flipY", &SpriteRenderer::flipY);
}

}  // namespace platform
