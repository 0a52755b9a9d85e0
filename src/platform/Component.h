#pragma once
// A component: one behaviour attached to a scene object. The runtime calls
// the lifecycle hooks; scene data sets the fields a component declares.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Sequence.h"

namespace cs {

class ComponentRegistry;
class Fields;
class Runtime;
class SceneGraph;
class SceneLoader;
class SceneObject;

// The per-frame hooks, one bit each. The frame loop keeps a list per hook and
// calls a component only from the lists of the hooks its type overrides.
enum class FrameHook : std::uint8_t { Update = 1, LateUpdate = 2, FixedUpdate = 4 };
using FrameHooks = std::uint8_t;
inline constexpr FrameHooks kEveryFrameHook = 7;
inline constexpr bool has(FrameHooks hooks, FrameHook hook) { return (hooks & static_cast<FrameHooks>(hook)) != 0; }

// The optional argument a button (or the automation) passes to a handler.
struct HandlerArg {
    enum class Kind { None, Int, Text } kind = Kind::None;
    int intValue = 0;
    std::string text;
    static HandlerArg none() { return {}; }
    static HandlerArg of(int v) { return {Kind::Int, v, {}}; }
    static HandlerArg of(std::string v) { return {Kind::Text, 0, std::move(v)}; }
};

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    const std::string& typeName() const { return typeName_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    Runtime& runtime() const;

    // Declares fields (by their scene-data names), handlers and named
    // sequences, and does nothing else: it runs whenever the table is
    // wanted (to apply scene data, or to find a handler, sequence or field
    // by name), which may be more than once in a component's life.
    virtual void declare(Fields& fields);

    // Lifecycle hooks, all on the main thread.
    virtual void awake() {}        // creation: the first time the object is active
    virtual void onEnable() {}     // each time it becomes active and enabled
    virtual void onDisable() {}
    virtual void start() {}        // before its first frame update
    virtual void update() {}       // every frame
    virtual void lateUpdate() {}   // every frame, after updates and sequences
    virtual void fixedUpdate() {}  // every physics step
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void onCollisionEnter(SceneObject& /*other*/) {}
    virtual void onPointerDown() {}  // a finger went down on this object's control
    virtual void onPointerUp() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}

    // Timed sequences. They end with this component and its scene.
    void startSequence(std::string name, Sequence sequence);
    bool startSequence(std::string_view declaredName);  // a sequence declared by name
    void stopSequences(std::string_view name);
    void stopAllSequences();
    // Calls a declared handler by name after a delay in scaled seconds.
    void invoke(std::string_view handlerName, double delaySeconds);
    void cancelInvokes();

    // Calls a declared handler by name; false when there is none.
    bool callHandler(std::string_view name, const HandlerArg& arg = {});

    // What declare() declared: fields, handlers and sequences by name.
    const Fields& fields();
    // True once awake() has run.
    bool awoken() const { return awoken_; }

private:
    // The lifecycle is driven by the scene graph alone; scene data binds a
    // component to its object when it is created.
    friend class ComponentRegistry;
    friend class SceneGraph;
    friend class SceneLoader;
    friend class SceneObject;
    void bind(SceneObject& object, std::string typeName);
    // Forgets the declared table once scene data is in; fields() makes it
    // again if anything asks later.
    void dropFields();
    FrameHooks frameHooks() const { return frameHooks_; }
    void setFrameHooks(FrameHooks hooks) { frameHooks_ = hooks; }
    std::uint64_t wakeOrder() const { return wakeOrder_; }
    void setWakeOrder(std::uint64_t order) { wakeOrder_ = order; }
    void markAwoken() { awoken_ = true; }
    bool started() const { return started_; }
    void markStarted() { started_ = true; }
    bool enableNotified() const { return enableNotified_; }
    void setEnableNotified(bool v) { enableNotified_ = v; }

    SceneObject* object_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    // A type made by the registry or SceneObject::add knows what it
    // overrides; any other is called from every hook's list.
    FrameHooks frameHooks_ = kEveryFrameHook;
    std::uint64_t wakeOrder_ = 0;  // when awake() ran: the order the frame hooks run in
    // Made on first use: most components are filled from scene data once
    // and never looked up by name again, and a table for each of thousands
    // of objects came to megabytes.
    std::unique_ptr<Fields> fields_;
};

// The frame hooks T overrides. A hook T declares where it cannot be seen
// from here counts as overridden, so a component is never left uncalled.
template <class T>
constexpr FrameHooks frameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    using Hook = void (Component::*)();
    FrameHooks hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), Hook>; })
        hooks |= static_cast<FrameHooks>(FrameHook::Update);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), Hook>; })
        hooks |= static_cast<FrameHooks>(FrameHook::LateUpdate);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), Hook>; })
        hooks |= static_cast<FrameHooks>(FrameHook::FixedUpdate);
    return hooks;
}

}  // namespace cs
