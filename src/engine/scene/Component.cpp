/*
 * Ties a component to its object and passes its requests on: enabling goes to the object's scene
 * graph, sequences and delayed calls go to the engine's scheduler. Sequences and handlers started
 * by name are looked up in the table that declare() fills, which is built when first asked for.
 */
#include "platform/Component.h"

#include "engine/core/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"

namespace cs {

namespace {
// The cast is unchecked, so the current runtime must be an Engine.
Engine& engine() { return static_cast<Engine&>(Runtime::current()); }
}  // namespace

Component::Component() = default;
Component::~Component() = default;

void Component::declare(Fields&) {}

void Component::bind(SceneObject& object, std::string typeName) {
    object_ = &object;
    typeName_ = std::move(typeName);
}

const Fields& Component::fields() {
    // Built here and not in the constructor, where a virtual call would not yet reach the derived
    // class's declare().
    if (!fields_) {
        fields_ = std::make_unique<Fields>();
        declare(*fields_);
    }
    return *fields_;
}

// The next call of fields() declares everything anew; references and info pointers taken from the
// old table are dead after this.
void Component::dropFields() { fields_.reset(); }

Runtime& Component::runtime() const { return Runtime::current(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the graph is told, because the graph may run onEnable or onDisable at once, and
    // those can read the flag or call setEnabled again.
    enabled_ = enabled;
    if (object_) object_->graph().componentEnabledChanged(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && !object_->destroyPending() && object_->activeInHierarchy();
}

void Component::startSequence(std::string name, Sequence sequence) {
    Engine& e = engine();
    e.scheduler().start(*this, std::move(name), std::move(sequence), e.time(), e.frameCount());
}

bool Component::startSequence(std::string_view declaredName) {
    const SequenceInfo* info = fields().findSequence(declaredName);
    if (!info) {
        logWarning(typeName_ + ": no sequence named '" + std::string(declaredName) + "'");
        return false;
    }
    // make() is called for each start, and the declared name is passed on as the sequence's name.
    startSequence(info->name, info->make());
    return true;
}

void Component::stopSequences(std::string_view name) { engine().scheduler().stop(*this, name); }

void Component::stopAllSequences() { engine().scheduler().stopAll(*this); }

void Component::invoke(std::string_view handlerName, double delaySeconds) {
    Engine& e = engine();
    e.scheduler().invoke(*this, std::string(handlerName), delaySeconds, e.time(), e.frameCount());
}

void Component::cancelInvokes() { engine().scheduler().cancelInvokes(*this); }

bool Component::callHandler(std::string_view name, const HandlerArg& arg) {
    const HandlerInfo* h = fields().findHandler(name);
    // An unknown name is reported only through the result; nothing is logged, unlike in
    // startSequence.
    if (!h) return false;
    h->call(arg);
    return true;
}

}  // namespace cs
