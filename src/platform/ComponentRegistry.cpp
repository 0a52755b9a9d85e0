/*
 * Keeps one factory per type name in an ordered map and runs it anew for each create call.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Component.h"

namespace cs {

void ComponentRegistry::add(std::string_view name, Factory factory) {
    factories_.insert_or_assign(std::string(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    // The map's std::less<> lets find compare the string_view directly, without building a
    // std::string.
    const auto it = factories_.find(name);
    // Only a missing name gives nullptr; calling an empty Factory throws std::bad_function_call.
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::contains(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    for (const auto& entry : factories_) out.push_back(entry.first);
    return out;
}

ComponentRegistry& ComponentRegistry::process() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace cs
