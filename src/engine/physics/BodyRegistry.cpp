/*
 * Keeps the list of bodies and colliders that take part in physics. A join appends an entry under
 * a fresh id and returns a handle with that id; giving up the handle calls leave, which finds the
 * entry by id and removes it. The listener, if set, is told after the list has changed.
 */
#include "engine/physics/BodyRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace cs {

PhysicsHandle::PhysicsHandle(PhysicsHandle&& other) noexcept : registry_(other.registry_), id_(other.id_) {
    // The moved-from handle forgets the registry, so resetting it later can't remove the entry.
    other.registry_ = nullptr;
}

PhysicsHandle& PhysicsHandle::operator=(PhysicsHandle&& other) noexcept {
    if (this != &other) {
        // Gives up the entry held so far; without the self check a self-move would lose its own.
        reset();
        registry_ = other.registry_;
        id_ = other.id_;
        other.registry_ = nullptr;
    }
    return *this;
}

void PhysicsHandle::reset() {
    if (registry_) registry_->leave(id_);
    registry_ = nullptr;
}

}  // namespace cs

namespace cs::physics {

const Component* PhysicsMember::component() const {
    if (body) return body;
    return collider;
}

PhysicsHandle BodyRegistry::join(RigidBody& body) { return add({&body, nullptr}); }

PhysicsHandle BodyRegistry::join(BoxCollider& collider) { return add({nullptr, &collider}); }

PhysicsHandle BodyRegistry::add(const PhysicsMember& member) {
    const std::uint32_t id = nextId_++;
    entries_.push_back({id, member});
    if (listener_) listener_->joined(member);
    return PhysicsHandle(*this, id);
}

void BodyRegistry::leave(std::uint32_t id) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    // Copied out first, since erase invalidates the iterator and the listener still needs the
    // member.
    const PhysicsMember member = it->member;
    entries_.erase(it);
    if (listener_) listener_->left(member);
}

std::vector<PhysicsMember> BodyRegistry::members() const {
    std::vector<PhysicsMember> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.member);
    return out;
}

BodyRegistry& bodyRegistryOf(const Component& component) {
    return static_cast<Engine&>(component.runtime()).bodyRegistry();
}

}  // namespace cs::physics
