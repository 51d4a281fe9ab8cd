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
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/DataValue.h"

namespace platform {

struct TypeInfo;
struct FieldInfo;

class TemplateDoc {
public:
    struct FieldValue {
        const FieldInfo* field;
        const DataValue* value;
        std::string path;
    };
    struct ProtoComponent {
        const TypeInfo* type;
        std::vector<FieldValue> fields;
    };
    struct ProtoObject {
        std::string name, tag = "Untagged";
        int layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
        int parent = -1;  // index into objects, parents come first
        std::vector<ProtoComponent> components;
    };

    std::string file;  // relative to the asset folder, for error lines
    DataDocument data;  // owns the values the fields point at
    std::vector<ProtoObject> objects;
    std::unordered_map<std::string, int> ids;  // "@id" → object index; ambiguous names map to -1
    std::vector<std::string> ambiguous;
};

}  // namespace platform
