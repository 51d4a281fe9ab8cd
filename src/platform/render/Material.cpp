/*
 * Lists a material's name, colours and texture name under text keys, so a FieldList can reach each
 * by member pointer.
 */
#include "platform/render/Material.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void Material::Describe(FieldList<Material>& f) {
    f.Add("name", &Material::name)
        .Add("color", &Material::color)
        .Add("texture", &Material::texture)
        .Add("emission", &Material::emission);
}

}  // namespace platform
