#pragma once
// A stand-in for an advert the desktop host shows over the screens: a banner strip, an interstitial card
// or a big native card. ADManager switches it on when the host announces the advert; its close control
// (a Button calling Close) switches it off again. It blocks presses to what lies beneath through its own
// graphics (a full-screen backdrop for the cards), so nothing below is pressed while it is up.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class AdPlaceholder final : public platform::Component {
public:
    // "banner", "inter" or "bigNative": the host's hideBigNative closes the "bigNative" ones.
    std::string kind;

    static void Describe(platform::FieldList<AdPlaceholder>& f) {
        f.Add("kind", &AdPlaceholder::kind).Method("Close", &AdPlaceholder::Close);
    }

    void Close();
};

}  // namespace game
