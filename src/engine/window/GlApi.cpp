/*
 * Fills the shared table of GL entry points by name.
 */
#include "engine/window/GlApi.h"

namespace cs::gl {

Api api;

std::string load(void* (*lookup)(const char*)) {
    std::string missing;
// A miss does not stop the rest, so the result reads like "glFinish, glFlush".
#define CS_GL_LOAD(type, name)                                                  \
    api.name = reinterpret_cast<type>(lookup("gl" #name));                      \
    if (!api.name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    CS_GL_FUNCTIONS(CS_GL_LOAD)
#undef CS_GL_LOAD
    return missing;
}

}  // namespace cs::gl
