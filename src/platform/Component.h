#pragma once
// A component: one behaviour attached to a scene object. The runtime calls
// the lifecycle hooks; scene data sets the fields a component declares.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sequence.h"

namespace cs {

class Fields;
class Runtime;
class SceneGraph;
class SceneLoader;
class SceneObject;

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
    // sequences. Called once per instance before scene data is applied.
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
    const Fields& fields() const;
    // True once awake() has run.
    bool awoken() const { return awoken_; }

private:
    // The lifecycle is driven by the scene graph alone; scene data binds a
    // component to its object when it is created.
    friend class SceneGraph;
    friend class SceneLoader;
    friend class SceneObject;
    void bind(SceneObject& object, std::string typeName);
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
    std::unique_ptr<Fields> fields_;
};

}  // namespace cs
