/*
 * Binds the data names of a world label to its members; unlike Text, it declares its own color, so
 * no explicit field type is needed.
 */
#include "platform/ui/WorldText.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void WorldText::Describe(FieldList<WorldText>& f) {
    f.Add("text", &WorldText::text)
        .Add("fontSize", &WorldText::fontSize)
        .Add("characterSize", &WorldText::characterSize)
        .Add("color", &WorldText::color)
        .Add("alignment", &WorldText::alignment)
        .Add("fontStyle", &WorldText::fontStyle)
        .Add("faceCamera", &WorldText::faceCamera);
}

}  // namespace platform
