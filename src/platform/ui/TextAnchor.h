/*
 * Defines the placement and style choices for labels, and gives each enumerator the text name that
 * the field codec layer can look up through EnumNames.
 */
#pragma once
// Where a label's text sits inside its box.
#include <utility>

#include "platform/data/FieldCodec.h"

namespace platform {

// Runs row by row from the top, so a value is row * 3 + column: MiddleRight is 1 * 3 + 2 = 5.
// Reordering would break that relation.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    // Names are paired with enumerators explicitly, so a new enumerator needs its own entry here.
    static constexpr std::pair<const char*, TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

template <>
struct EnumNames<FontStyle> {
    static constexpr std::pair<const char*, FontStyle> values[] = {{"Normal", FontStyle::Normal},
                                                                   {"Bold", FontStyle::Bold},
                                                                   {"Italic", FontStyle::Italic},
                                                                   {"BoldAndItalic", FontStyle::BoldAndItalic}};
};

}  // namespace platform
