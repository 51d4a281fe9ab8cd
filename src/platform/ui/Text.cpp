/*
 * Binds the label's data names to its members; color and raycastTarget spell out their type
 * because they are inherited members, not declared in Text.
 */
#include "platform/ui/Text.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void Text::Describe(FieldList<Text>& f) {
    f.Add("text", &Text::text)
        .Add("fontSize", &Text::fontSize)
        .Add<Color>("color", &Text::color)
        .Add("alignment", &Text::alignment)
        .Add("fontStyle", &Text::fontStyle)
        .Add("lineSpacing", &Text::lineSpacing)
        .Add<bool>("raycastTarget", &Text::raycastTarget);
}

}  // namespace platform
