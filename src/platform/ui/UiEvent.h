#pragma once
// The event of a control that carries a value (toggle on/off, slider value, input text): the calls wired
// in data (parameterless methods, as for buttons) plus listeners added from code that receive the value.
// In a document it is written exactly like a button's onClick list.
#include <functional>
#include <utility>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace platform {

template <class Arg>
struct ValueEvent {
    EventList calls;  // from data; listeners added to it take no value
    std::vector<std::function<void(Arg)>> listeners;

    void AddListener(std::function<void(Arg)> fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() {
        listeners.clear();
        calls.RemoveAllListeners();
    }
    void Invoke(const Arg& value) const {
        calls.Invoke();
        // A listener may add listeners; iterate over a copy so the new ones wait for the next change.
        const auto current = listeners;
        for (const auto& fn : current) fn(value);
    }
};

template <class Arg>
struct FieldCodec<ValueEvent<Arg>> {
    static bool Read(const DataValue& v, ValueEvent<Arg>& out, LoadContext& ctx) {
        return FieldCodec<EventList>::Read(v, out.calls, ctx);
    }
};

}  // namespace platform
