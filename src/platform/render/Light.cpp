/*
 * Binds a light's three settings to text keys through member pointers in a FieldList.
 */
#include "platform/render/Light.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void Light::Describe(FieldList<Light>& f) {
    f.Add("color", &Light::color).Add("intensity", &Light::intensity).Add("shadows", &Light::shadows);
}

}  // namespace platform
