// libFuzzer target: the document reader must agree with the JSON library on every input (accept the
// same texts, read the same values) and never crash. Differences it may have: a key given twice, very
// deep nesting and text after a zero byte are refused here and read by the library.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/DataValue.h"

namespace {

using nlohmann::json;
using platform::DataValue;

bool Same(const DataValue& v, const json& j) {
    switch (j.type()) {
        case json::value_t::null: return v.IsNull();
        case json::value_t::boolean: return v.IsBool() && v.Bool() == j.get<bool>();
        case json::value_t::number_unsigned: return v.IsUnsigned() && v.Uint64() == j.get<uint64_t>();
        case json::value_t::number_integer:
            return v.kind() == DataValue::Kind::Integer && v.Int64() == j.get<int64_t>();
        case json::value_t::number_float: {
            // Below the smallest double the library may keep a subnormal where the reader gives zero.
            const double d = j.get<double>();
            return v.kind() == DataValue::Kind::Float && (v.Double() == d || (std::fabs(d) < 1e-300 && v.Double() == 0));
        }
        case json::value_t::string: return v.IsString() && v.String() == j.get<std::string>();
        case json::value_t::array:
            if (!v.IsArray() || v.Size() != j.size()) return false;
            for (size_t i = 0; i < j.size(); ++i)
                if (!Same(v[i], j[i])) return false;
            return true;
        case json::value_t::object:
            if (!v.IsObject() || v.Size() != j.size()) return false;
            for (auto& [k, jv] : j.items()) {
                const DataValue* m = v.Find(k);
                if (!m || !Same(*m, jv)) return false;
            }
            return true;
        default: return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::DataDocument doc;
    const std::string problem = doc.Parse(text);
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception&) {
        if (problem.empty()) std::abort();  // accepted what the library refuses
        return 0;
    }
    if (!problem.empty()) {
        if (problem.find("a key used once") != std::string::npos || problem.find("nested") != std::string::npos ||
            text.find('\0') != std::string::npos)
            return 0;
        std::abort();  // refused valid JSON
    }
    if (!Same(doc.root(), j)) std::abort();
    (void)doc.root().Dump();
    return 0;
}
