#pragma once
// A flat sprite in the world (a quad of the sprite's aspect, one world unit high), tinted by colour.
#include <cstdint>
#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

class SpriteRenderer final : public Component {
public:
    std::string sprite;
    Color color;
    int32_t sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    static void Describe(FieldList<SpriteRenderer>& f);
};

}  // namespace platform
