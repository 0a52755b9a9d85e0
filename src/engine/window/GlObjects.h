/*
 * Ties the life of a GL object to a C++ one through a single template, with a small traits type
 * for how each kind is made and deleted. An id of 0 means nothing is owned, so empty and
 * moved-from handles delete nothing. Calls go through the shared table, which must be loaded
 * before a handle creates or deletes an object.
 */
#pragma once
// Owning wrappers for GL object names: each deletes its object when it goes,
// and moves but never copies.
#include <utility>

#include "engine/window/GlApi.h"

namespace cs::gl {

template <class Traits>
class Handle {
public:
    Handle() = default;
    // Takes the id over: no other handle may hold it, or it would be deleted twice.
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        // Without this test, moving a handle onto itself would delete its own object.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    static Handle create() { return Handle(Traits::create()); }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Traits::destroy(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

struct BufferTraits {
    static GLuint create() { GLuint id = 0; api.GenBuffers(1, &id); return id; }
    static void destroy(GLuint id) { api.DeleteBuffers(1, &id); }
};
struct VertexArrayTraits {
    static GLuint create() { GLuint id = 0; api.GenVertexArrays(1, &id); return id; }
    static void destroy(GLuint id) { api.DeleteVertexArrays(1, &id); }
};
struct TextureTraits {
    static GLuint create() { GLuint id = 0; api.GenTextures(1, &id); return id; }
    static void destroy(GLuint id) { api.DeleteTextures(1, &id); }
};
struct FramebufferTraits {
    static GLuint create() { GLuint id = 0; api.GenFramebuffers(1, &id); return id; }
    static void destroy(GLuint id) { api.DeleteFramebuffers(1, &id); }
};
struct ProgramTraits {
    static GLuint create() { return api.CreateProgram(); }
    static void destroy(GLuint id) { api.DeleteProgram(id); }
};
// Has no create(), as glCreateShader needs a stage: the id is made elsewhere and handed to the
// constructor.
struct ShaderTraits {
    static void destroy(GLuint id) { api.DeleteShader(id); }
};

using Buffer = Handle<BufferTraits>;
using VertexArray = Handle<VertexArrayTraits>;
using Texture = Handle<TextureTraits>;
using Framebuffer = Handle<FramebufferTraits>;
using Program = Handle<ProgramTraits>;

// Gives -1 for a name that is not an active uniform, which the glUniform calls ignore.
inline GLint uniformAt(const Program& program, const char* name) { return api.GetUniformLocation(program.id(), name); }
using Shader = Handle<ShaderTraits>;

}  // namespace cs::gl
