/*
 * Finds declared fields, handlers and sequences by name, and turns JSON into numbers under strict
 * checks. The readers report failure by returning false, and the single-value ones leave the
 * output untouched then. readFloats builds on readFloat, which builds on readDouble, so the
 * finiteness check holds for all three.
 */
#include "platform/Fields.h"

#include "platform/Render.h"

#include <cmath>
#include <limits>

namespace cs {

// Searches in the order of declaration, so the first of two equal names wins.
const FieldInfo* Fields::findField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const HandlerInfo* Fields::findHandler(std::string_view name) const {
    for (const auto& h : handlers_)
        if (h.name == name) return &h;
    return nullptr;
}

const SequenceInfo* Fields::findSequence(std::string_view name) const {
    for (const auto& s : sequences_)
        if (s.name == name) return &s;
    return nullptr;
}

void Fields::custom(std::string name, std::function<std::string(const Json&, FieldContext&)> set,
                    std::function<Json(const ObjectDescriber&, int)> get) {
    fields_.push_back({std::move(name), false, std::move(set), std::move(get)});
}

namespace detail {

std::string typeMismatch(const char* expected, const Json& got) {
    std::string shown = got.dump();
    // Text of up to 60 characters is kept whole; at 61 it becomes 57 characters and three dots, 60
    // again.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    return std::string("expected ") + expected + ", got " + shown;
}

const std::string& materialName(const Material& material) { return material.name(); }

// Index 2 with the error "expected a number" gives "[2]: expected a number"; wrapping that again
// for an outer list puts its index in front.
std::string indexedError(std::size_t index, const std::string& error) {
    std::string out = "[";
    out += std::to_string(index);
    out += "]: ";
    out += error;
    return out;
}

Json describeVec(const float* v, int n) {
    // Starts as an array, so that an n of 0 gives [] and not null.
    Json out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
    return out;
}

bool readFloats(const Json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        // Elements before the failing one have already been written to out, so a caller must not
        // use out after false.
        if (!readFloat(j[static_cast<std::size_t>(i)], out[i])) return false;
    }
    return true;
}

bool readDouble(const Json& j, double& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

bool readFloat(const Json& j, float& out) {
    double v = 0;
    // 1e39 is a fine double but lies beyond the largest float, about 3.4e38; converting it would
    // be undefined, so it is refused first.
    if (!readDouble(j, v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(v);
    return true;
}

bool readInteger(const Json& j, long long lowest, long long highest, long long& out) {
    // Unsigned values are taken first, because is_number_integer() is true for them as well and
    // reading one above the long long range as signed would change its value.
    if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        if (highest < 0 || v > static_cast<unsigned long long>(highest)) return false;
        out = static_cast<long long>(v);
        return true;
    }
    // A number held as floating point is refused even when it is whole, such as 2.0.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<long long>();
    if (v < lowest || v > highest) return false;
    out = v;
    return true;
}

}  // namespace detail
}  // namespace cs
