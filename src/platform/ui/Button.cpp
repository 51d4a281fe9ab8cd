#include "platform/ui/Button.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace platform {

void Button::OnPointerClick() {
    // A handler may add listeners to this very list; call a copy.
    const EventList calls = onClick;
    calls.Invoke();
}

void Button::Describe(FieldList<Button>& f) {
    DescribeSelectable(f);
    f.Add("onClick", &Button::onClick);
}

}  // namespace platform
