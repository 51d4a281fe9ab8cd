#pragma once
// The harness's tab of other services: game data URL, cloud archives, custom events, blocked words,
// the channel number and the cross-promotion. A button whose service answers first puts the panel's
// handler for that answer into its slot; the panel takes its handlers back when it goes.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace game {

class OtherPanel final : public platform::Component {
public:
    platform::Handle<platform::Button> getQueryGameDateURL;
    platform::Handle<platform::Button> setGameArchive;
    platform::Handle<platform::Button> getGameArchive;
    platform::Handle<platform::Button> UmCustomEvent;
    platform::Handle<platform::Button> UmCustomEvents;
    platform::Handle<platform::Button> getBlockedWords;
    platform::Handle<platform::Button> clearGameArchive;
    platform::Handle<platform::Button> requestChannelValue;
    platform::Handle<platform::Button> selectmutualPush;

    static void Describe(platform::FieldList<OtherPanel>& f);

    void Start() override;
    void OnDestroy() override;

    void OnQueryGameDataUrl();
    void OnSetGameArchive();
    void OnGetGameArchive();
    void OnClearGameArchive();
    void OnUmCustomEvent();
    void OnUmCustomEvents();
    void OnGetBlockedWords();
    void OnRequestChannelValue();
    void OnSelectMutualPush();

    // The host's answers.
    static void ResourceResult(const std::string& msg);
    // Logs the reply, then the archive text it carries; a reply that is not a JSON object with
    // "gameArchive" is one error line instead of the last two.
    static void ArchiveResult(const std::string& msg);
    static void BlockedWordsResult(bool reqSuccess, bool isContain);

private:
    void PutArchiveHandler();
};

}  // namespace game
