#pragma once
// The bodies and colliders in the scene, in the order they joined it. Each
// RigidBody and BoxCollider joins when its object first wakes and leaves
// when it goes, through the handle it keeps; the physics world is built
// from this list and hears of every later arrival and departure, so it
// never has to search the scene for them. The list outlives the world: a
// scene load starts a new world from the survivors.
#include <cstdint>
#include <vector>

#include "platform/Physics.h"

namespace cs::physics {

// Either a body or a collider.
struct PhysicsMember {
    RigidBody* body = nullptr;
    BoxCollider* collider = nullptr;
    const Component* component() const;
};

// The world that follows the registry.
class RegistryListener {
public:
    virtual ~RegistryListener() = default;
    virtual void joined(const PhysicsMember& member) = 0;
    virtual void left(const PhysicsMember& member) = 0;
};

class BodyRegistry {
public:
    BodyRegistry() = default;
    BodyRegistry(const BodyRegistry&) = delete;
    BodyRegistry& operator=(const BodyRegistry&) = delete;

    PhysicsHandle join(RigidBody& body);
    PhysicsHandle join(BoxCollider& collider);
    // Called by PhysicsHandle when it is given up.
    void leave(std::uint32_t id);

    // Oldest first.
    std::vector<PhysicsMember> members() const;
    void setListener(RegistryListener* listener) { listener_ = listener; }

private:
    struct Entry {
        std::uint32_t id;
        PhysicsMember member;
    };
    PhysicsHandle add(const PhysicsMember& member);

    std::vector<Entry> entries_;  // in joining order
    std::uint32_t nextId_ = 1;
    RegistryListener* listener_ = nullptr;
};

// The registry of the component's runtime.
BodyRegistry& bodyRegistryOf(const Component& component);

}  // namespace cs::physics
