#pragma once
// A push button: a press and release over it calls onClick (the calls wired in data, then the code
// listeners).
#include "platform/ui/Selectable.h"

namespace platform {

class Button final : public Selectable {
public:
    EventList onClick;

    static void Describe(FieldList<Button>& f);

protected:
    void OnPointerClick() override;
};

}  // namespace platform
