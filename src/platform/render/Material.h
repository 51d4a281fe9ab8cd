#pragma once
// How a mesh looks: a base colour, an optional texture by name and an emissive colour.
#include <string>

#include "platform/data/FieldCodec.h"

namespace platform {

template <class C> class FieldList;

struct Material {
    std::string name;
    Color color;
    std::string texture;
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};

    friend bool operator==(const Material&, const Material&) = default;
    static void Describe(FieldList<Material>& f);
};

}  // namespace platform
