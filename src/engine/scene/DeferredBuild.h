#pragma once
// The children of a hidden object that the loader checked but did not make:
// a scene holds every level of its mode, and all but one stay hidden, so
// making their thousands of objects at load would be work and memory spent
// on what may never be shown. The object builds them the first time anyone
// looks inside it or shows it (see SceneObject::ensureBuilt), so that no
// reader can tell it from an object loaded whole.
namespace cs {

class SceneObject;

class DeferredBuild {
public:
    virtual ~DeferredBuild() = default;
    // Makes the missing children of `object`, in the order of the file,
    // next to any made earlier (an object a reference pointed at). Never
    // throws: a fault is logged.
    virtual void build(SceneObject& object) = 0;
};

}  // namespace cs
