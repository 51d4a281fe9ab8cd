#pragma once
// Turns the main pointer into steering: a press, a drag value every frame the pointer is held, a release.
// The drag value is the pointer's displacement from the press point as a share of the screen size, times
// `slideCoefficient`. It only listens while the game state is GAME.
//
// onMouseDown and onMouseUp are parameterless event lists (wired in data like buttons). onMouseDrag is a
// DragEvent: its data calls name methods that take the drag value, registered per component type with
// DragMethods::Register (PlayerController.GetSlideValue is one), plus listeners added from code.
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

// The component methods that a DragEvent may call by name from data: void (T::*)(glm::vec2).
class DragMethods {
public:
    using Fn = std::function<void(platform::Component*, glm::vec2)>;

    template <class T>
    static void Register(const char* method, void (T::*fn)(glm::vec2)) {
        Table()[Key{std::type_index(typeid(T)), method}] = [fn](platform::Component* c, glm::vec2 v) {
            (static_cast<T*>(c)->*fn)(v);
        };
    }
    // The method of that name on the registered type, or null.
    static const Fn* Find(std::type_index type, const std::string& method);

private:
    using Key = std::pair<std::type_index, std::string>;
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.first.hash_code() ^ std::hash<std::string>()(k.second); }
    };
    static std::unordered_map<Key, Fn, KeyHash>& Table();
};

struct DragCall {
    platform::Handle<platform::Component> target;
    std::string method;
    const DragMethods::Fn* fn = nullptr;
};

struct DragEvent {
    std::vector<DragCall> calls;                          // from data
    std::vector<std::function<void(glm::vec2)>> listeners;  // from code

    void AddListener(std::function<void(glm::vec2)> fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke(glm::vec2 value) const;
};

class SlideInput final : public platform::Component {
public:
    glm::vec2 slideCoefficient{1.0f, 1.0f};
    glm::vec3 slidePressedPos{0.0f};
    glm::vec3 slideReleasedPos{0.0f};
    float moveMagnitudeX = 0.0f;
    float moveMagnitudeY = 0.0f;
    bool pressed = false;
    platform::EventList onMouseDown;
    DragEvent onMouseDrag;
    platform::EventList onMouseUp;

    static void Describe(platform::FieldList<SlideInput>& f);

    void Start() override;
    void Update() override;

    // The pointer's screen position relative to the screen centre (halves truncated to whole pixels).
    glm::vec3 CentreRelativePointer() const;

private:
    void Press();
    void Drag();
    void Release();
};

}  // namespace game

namespace platform {

// A DragEvent in data: [{"target": "@id", "component": "Type", "method": "Name"}], where Type.Name was
// registered with game::DragMethods.
template <>
struct FieldCodec<game::DragEvent> {
    static bool Read(const DataValue& v, game::DragEvent& out, LoadContext& ctx);
};

}  // namespace platform
