/*
 * Binds an image's fields to the names used in data.
 */
#include "platform/ui/Image.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void Image::Describe(FieldList<Image>& f) {
    // color and raycastTarget are inherited, so their member pointers have Graphic's type; the
    // explicit template argument names the field type.
    f.Add("sprite", &Image::sprite)
        .Add<Color>("color", &Image::color)
        .Add("fillAmount", &Image::fillAmount)
        .Add("fillMethod", &Image::fillMethod)
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("fillClockwise", &Image::fillClockwise)
        .Add<bool>("raycastTarget", &Image::raycastTarget)
        .Add("preserveAspect", &Image::preserveAspect);
}

}  // namespace platform
