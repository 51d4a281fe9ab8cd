#pragma once
// A data document (scene or template) checked once and kept in a form that is cheap to build from.
//
// Format: {"objects": [ {"name", "id"?, "tag"?, "layer"?, "active"?,
//                        "transform": {"position", "rotation" (Euler degrees), "scale"},
//                        "components": [ {"type": "Name", <field>: <value>, ...} ],
//                        "children": [ ...objects... ] } ]}
// References inside the document are "@id", where id is an object's "id" or, failing that, its name
// (which must then be unique in the document). A template has exactly one root object.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/DataValue.h"
#include "platform/data/NameTable.h"

namespace platform {

struct TypeInfo;
struct FieldInfo;

class TemplateDoc {
public:
    // A field's JSON path (for an error line) follows from where it sits: its object, the component's
    // place in the object's list and the value's key.
    struct FieldValue {
        const FieldInfo* field;
        const DataValue* value;
    };
    // The fields of a component and the components of an object are ranges of the document's stores, one
    // array each for the whole document instead of one per component and per object.
    struct ProtoComponent {
        const TypeInfo* type;
        std::span<const FieldValue> fields;
    };
    // Names and tags point into `data`, which lives as long as the document.
    struct ProtoObject {
        std::string_view name, tag = "Untagged";
        int layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
        int parent = -1;       // index into objects, parents come first
        int siblingIndex = 0;  // place among the parent's children, or among the document's roots
        std::span<const ProtoComponent> components;
    };

    // The JSON path of an object, as error lines write it: "/objects/0/children/2".
    std::string ObjectPath(int object) const {
        std::string out;
        AppendObjectPath(object, out);
        return out;
    }
    void AppendObjectPath(int object, std::string& out) const {
        const ProtoObject& o = objects[static_cast<size_t>(object)];
        if (o.parent < 0) {
            out += "/objects/";
        } else {
            AppendObjectPath(o.parent, out);
            out += "/children/";
        }
        out += std::to_string(o.siblingIndex);
    }

    std::string file;  // relative to the asset folder, for error lines
    DataDocument data;  // owns the values the fields point at
    std::vector<ProtoObject> objects;
    std::vector<ProtoComponent> componentStore;
    std::vector<FieldValue> fieldStore;
    // "@id" → object index; ambiguous names map to -1. The keys point into `data`.
    NameTable<int> ids;
};

}  // namespace platform
