#pragma once
// A screen label: UTF-8 text (Chinese included) drawn inside the element's rect. Labels do not take
// presses unless raycastTarget is switched on.
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

template <class C> class FieldList;

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int32_t fontSize = 24;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;

    static void Describe(FieldList<Text>& f);
};

}  // namespace platform
