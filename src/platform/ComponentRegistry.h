#pragma once
// The component types scene data may name, each with the factory that makes
// one. Nothing registers itself: the engine hands in its built-in types and
// the game its own list (src/game/RegisterGame.cpp) before the first scene
// loads, so one file shows everything a build contains.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace cs {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add(std::string_view name) {
        add(name, [] {
            std::unique_ptr<Component> made = std::make_unique<T>();
            made->setFrameHooks(frameHooksOf<T>());
            return made;
        });
    }
    // A second entry under one name replaces the first.
    void add(std::string_view name, Factory factory);

    // A new, unbound component of the named type (nullptr when unknown).
    std::unique_ptr<Component> create(std::string_view name) const;
    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;  // in name order

    // The registry scene loads and SceneObject::addComponent look types up in.
    static ComponentRegistry& process();

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace cs
