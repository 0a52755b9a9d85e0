#include "engine/window/GlApi.h"

#include <cstring>

namespace cs::gl {

Api api;

std::string load(void* (*lookup)(const char*)) {
    std::string missing;
#define CS_GL_LOAD(type, name)                                                  \
    api.name = reinterpret_cast<type>(lookup("gl" #name));                      \
    if (!api.name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    CS_GL_FUNCTIONS(CS_GL_LOAD)
#undef CS_GL_LOAD
    return missing;
}

bool hasExtension(const char* name) {
    GLint count = 0;
    api.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(api.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace cs::gl
