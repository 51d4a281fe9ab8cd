#include "platform/ui/KeyShortcut.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {
uint64_t gNextShortcutOrder = 1;
}

void KeyShortcut::Describe(FieldList<KeyShortcut>& f) {
    f.Add("keys", &KeyShortcut::keys).Add("priority", &KeyShortcut::priority);
}

void KeyShortcut::Awake() {
    creationOrder_ = gNextShortcutOrder++;
    Resolve();
}

void KeyShortcut::Resolve() const {
    // Scene data sets the names before Awake; code may set them later, so they are read again when
    // they change.
    resolvedNames_ = keys;
    resolved_.clear();
    for (const std::string& name : keys) {
        if (std::optional<Key> k = KeyFromName(name))
            resolved_.push_back(*k);
        else
            Log::Error("KeyShortcut on \"" + gameObject()->name + "\": no key named \"" + name + "\"");
    }
}

void KeyShortcut::OnEnable() { engine().ui().AddShortcut(this); }
void KeyShortcut::OnDisable() { engine().ui().RemoveShortcut(this); }

bool KeyShortcut::Listens(Key key) const {
    if (resolvedNames_ != keys) Resolve();
    return std::find(resolved_.begin(), resolved_.end(), key) != resolved_.end();
}

Button* KeyShortcut::PressableButton() const {
    Button* b = GetComponent<Button>();
    if (!b || !b->IsInteractable()) return nullptr;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !rt->IsVisible()) return nullptr;
    // Still popping in (or out): not a control a player could aim at yet.
    for (const Transform* t = transform(); t && !t->gameObject()->GetComponent<Canvas>(); t = t->parent())
        if (t->localScale().x < 0.99f || t->localScale().y < 0.99f) return nullptr;
    return b;
}

}  // namespace platform
