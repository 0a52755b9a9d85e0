/*
 * Turns a component's members and methods into named closures, so that code knowing only a name
 * and a JSON value can set, read or call them. Declaring a member stores a setter and a getter
 * around a reference to it; both pass through detail::setValue and detail::getValue, which choose
 * the conversion from the member's type at compile time. Paths to scene objects and names of
 * materials are resolved through the FieldContext handed to the setter. Errors travel back as
 * text, with an empty text meaning success.
 */
#pragma once
// The fields, handlers and named sequences a component declares. Scene data
// sets fields by name; buttons and the automation call handlers by name.
//
//   void GameManager::declare(cs::Fields& f) {
//       f.field("pausepannel", pausepannel);        // a scene object
//       f.field("Allevels", Allevels);              // an array of them
//       f.field("totalchances", totalchances);      // a plain value
//       f.shared("failflag", failflag);             // a class-wide value
//       f.handler("puasebtn", this, &GameManager::puasebtn);
//       f.sequence("delayC", this, &GameManager::delayC);
//   }
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace cs {

// A forward declaration is enough because setValue and getValue test for Material* before they ask
// kIsComponentPtr, whose is_base_of needs a complete class.
class Material;
using Json = nlohmann::json;

// What a field setter needs from the loader to turn scene data into values.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // A scene object by path; nullptr with error set when it does not exist.
    virtual SceneObject* resolveObject(const std::string& path, std::string& error) = 0;
    // setValue passes on only the error text, so an implementation that finds nothing must fill
    // error in, or the load counts as a success.
    virtual Material* resolveMaterial(const std::string& name, std::string& error) = 0;
};

// How a field reports a referenced scene object when read back.
using ObjectDescriber = std::function<Json(const SceneObject*)>;

struct FieldInfo {
    std::string name;
    bool isShared = false;  // class-wide (static) value
    // Sets the field from scene data; returns an error text or "".
    std::function<std::string(const Json&, FieldContext&)> set;
    // Reads the field back, optionally at an array index (-1: whole value).
    std::function<Json(const ObjectDescriber&, int index)> get;
};

struct HandlerInfo {
    std::string name;
    std::function<void(const HandlerArg&)> call;
};

struct SequenceInfo {
    std::string name;
    // Calls the component's method again on each use, so each run gets its own Sequence.
    std::function<Sequence()> make;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

// The pointed-to class must be complete where a field of this kind is declared, or the base-class
// test cannot be made.
template <class T>
constexpr bool kIsComponentPtr =
    std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>;

std::string typeMismatch(const char* expected, const Json& got);
const std::string& materialName(const Material& material);
std::string indexedError(std::size_t index, const std::string& error);  // "[3]: ..."
Json describeVec(const float* v, int n);
bool readFloats(const Json& j, float* out, int n);
// A number that fits a float (a larger one would be undefined to convert).
bool readFloat(const Json& j, float& out);
bool readDouble(const Json& j, double& out);
// An integer within [lowest, highest] (no silent wrap of 2^40 into an int).
bool readInteger(const Json& j, long long lowest, long long highest, long long& out);

// Declared ahead of Fields because the closures made in Fields::add name it with its namespace,
// which has to be found at that point.
template <class T>
std::string setValue(T& target, const Json& j, FieldContext& ctx);

template <class T>
Json getValue(const T& value, const ObjectDescriber& describe);

}  // namespace detail

// The stored closures hold references and raw self pointers to the declaring component, so they
// must not be run once that component is gone.
class Fields {
public:
    template <class T>
    void field(std::string name, T& target) {
        add(std::move(name), false, target);
    }
    // A class-wide value (a static member). It keeps its value across loads.
    template <class T>
    void shared(std::string name, T& target) {
        // The flag is only recorded in the FieldInfo; setting and reading work exactly as for a
        // plain field.
        add(std::move(name), true, target);
    }

    template <class C>
    void handler(std::string name, C* self, void (C::*method)()) {
        handlers_.push_back({std::move(name), [self, method](const HandlerArg&) { (self->*method)(); }});
    }
    // The argument is used only when it is an Int; any other kind calls the method with 0.
    template <class C>
    void handler(std::string name, C* self, void (C::*method)(int)) {
        handlers_.push_back({std::move(name), [self, method](const HandlerArg& a) {
                                 (self->*method)(a.kind == HandlerArg::Kind::Int ? a.intValue : 0);
                             }});
    }
    // An Int argument is turned into its decimal text, so 7 arrives as "7"; a kind that is neither
    // Text nor Int arrives as an empty text.
    template <class C>
    void handler(std::string name, C* self, void (C::*method)(const std::string&)) {
        handlers_.push_back({std::move(name), [self, method](const HandlerArg& a) {
                                 (self->*method)(a.kind == HandlerArg::Kind::Text ? a.text
                                                 : a.kind == HandlerArg::Kind::Int
                                                     ? std::to_string(a.intValue)
                                                     : std::string());
                             }});
    }
    template <class C>
    void sequence(std::string name, C* self, Sequence (C::*method)()) {
        sequences_.push_back({std::move(name), [self, method]() { return (self->*method)(); }});
    }

    // A field with its own conversion (used by built-in components).
    void custom(std::string name, std::function<std::string(const Json&, FieldContext&)> set,
                std::function<Json(const ObjectDescriber&, int)> get);

    const FieldInfo* findField(std::string_view name) const;
    const HandlerInfo* findHandler(std::string_view name) const;
    const SequenceInfo* findSequence(std::string_view name) const;
    // This is the live list: declaring another field may reallocate it and invalidate pointers to
    // its entries.
    const std::vector<FieldInfo>& all() const { return fields_; }

private:
    template <class T>
    void add(std::string name, bool isShared, T& target) {
        FieldInfo info;
        info.name = std::move(name);
        info.isShared = isShared;
        info.set = [&target](const Json& j, FieldContext& ctx) { return detail::setValue(target, j, ctx); };
        info.get = [&target](const ObjectDescriber& d, int index) -> Json {
            // Only vectors look at the index. With three elements, 2 reads the last one, 3 gives
            // JSON null and -1 falls through to the whole array.
            if constexpr (detail::IsVector<T>::value) {
                if (index >= 0) {
                    if (index >= static_cast<int>(target.size())) return Json();
                    return detail::getValue(target[static_cast<std::size_t>(index)], d);
                }
            }
            (void)index;
            return detail::getValue(target, d);
        };
        // Names are not checked for repeats; a second field of the same name is stored as a
        // further entry.
        fields_.push_back(std::move(info));
    }

    std::vector<FieldInfo> fields_;
    std::vector<HandlerInfo> handlers_;
    std::vector<SequenceInfo> sequences_;
};

// ---- value conversions -------------------------------------------------

namespace detail {

template <class T>
std::string setValue(T& target, const Json& j, FieldContext& ctx) {
    // bool has to be tested first, because std::is_integral_v is true for it as well and the
    // integer branch refuses JSON booleans.
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return typeMismatch("a boolean", j);
        target = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // The range check below works in long long. The largest unsigned 64-bit value would become
        // -1 there, leaving the empty range 0 to -1.
        static_assert(sizeof(T) < sizeof(long long) || std::is_signed_v<T>, "unsigned 64-bit fields are not read");
        long long v = 0;
        // The JSON number must be stored as an integer: 3 is accepted, while 3.0 is parsed as
        // floating point and refused.
        if (!j.is_number_integer()) return typeMismatch("an integer", j);
        // The limits come from the field's own type, so 300 for an 8-bit unsigned field (0 to 255)
        // is an error and the field keeps its value.
        if (!readInteger(j, static_cast<long long>(std::numeric_limits<T>::lowest()),
                         static_cast<long long>(std::numeric_limits<T>::max()), v))
            return typeMismatch("an integer in range", j);
        target = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!readFloat(j, target)) return typeMismatch("a number", j);
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!readDouble(j, v)) return typeMismatch("a number", j);
        target = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return typeMismatch("a text", j);
        target = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        constexpr int n = T::length();
        // A glm vector stores its components next to each other, so the address of the first
        // serves as an array of n floats.
        if (!readFloats(j, &target[0], n)) return typeMismatch(n == 2 ? "[x,y]" : n == 3 ? "[x,y,z]" : "[r,g,b,a]", j);
    } else if constexpr (std::is_same_v<T, SceneObject*>) {
        // JSON null clears the reference and counts as success, unlike a path that cannot be
        // resolved.
        if (j.is_null()) { target = nullptr; return {}; }
        if (!j.is_string()) return typeMismatch("an object path", j);
        std::string error;
        // The target is assigned before the error is known, so a failed lookup replaces the old
        // reference with the nullptr that resolveObject returns.
        target = ctx.resolveObject(j.get<std::string>(), error);
        return error;
    } else if constexpr (std::is_same_v<T, Material*>) {
        if (j.is_null()) { target = nullptr; return {}; }
        if (!j.is_string()) return typeMismatch("a material name", j);
        std::string error;
        target = ctx.resolveMaterial(j.get<std::string>(), error);
        return error;
    } else if constexpr (kIsComponentPtr<T>) {
        using C = std::remove_pointer_t<T>;
        if (j.is_null()) { target = nullptr; return {}; }
        if (!j.is_string()) return typeMismatch("an object path", j);
        std::string error;
        SceneObject* obj = ctx.resolveObject(j.get<std::string>(), error);
        // An unresolved path returns before the target is touched. If the object exists but get<C>
        // yields nullptr, the target is cleared and an error returned.
        if (!obj) return error;
        target = obj->get<C>();
        if (!target) return "object '" + j.get<std::string>() + "' has no component of the required type";
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return typeMismatch("an array", j);
        // Elements are read into a temporary, so one bad element leaves the old contents whole.
        // Success replaces the array and does not append to it.
        T values;
        values.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Recursion lets elements be of any supported type, including vectors; an error gains
            // one index per level on its way out.
            std::string error = setValue(values[i], j[i], ctx);
            if (!error.empty()) return indexedError(i, error);
        }
        target = std::move(values);
    } else {
        // The condition depends on T so that it fails only when an unsupported type reaches this
        // branch, not whenever the header is compiled.
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
    return {};
}

template <class T>
Json getValue(const T& value, const ObjectDescriber& describe) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        // JSON keeps floating-point numbers as double, so a float of 0.1 reads back as about
        // 0.100000001.
        return Json(value);
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        return describeVec(&value[0], T::length());
    } else if constexpr (std::is_same_v<T, SceneObject*>) {
        return value ? describe(value) : Json();
    } else if constexpr (std::is_same_v<T, Material*>) {
        return value ? Json(materialName(*value)) : Json();
    } else if constexpr (kIsComponentPtr<T>) {
        // A component is described by the object that carries it, matching setValue, which takes
        // an object path and looks the component up there.
        return value ? describe(&value->object()) : Json();
    } else if constexpr (IsVector<T>::value) {
        // Starting from an explicit array makes an empty vector read back as [] and not as null.
        Json out = Json::array();
        for (const auto& v : value) out.push_back(getValue(v, describe));
        return out;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

}  // namespace detail
}  // namespace cs
