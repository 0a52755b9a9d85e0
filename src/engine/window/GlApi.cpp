#include "engine/window/GlApi.h"

namespace cs::gl {

Api api;

namespace {
bool compiledSinceRelease = false;
}  // namespace

std::string load(void* (*lookup)(const char*)) {
    std::string missing;
#define CS_GL_LOAD(type, name)                                                  \
    api.name = reinterpret_cast<type>(lookup("gl" #name));                      \
    if (!api.name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    CS_GL_FUNCTIONS(CS_GL_LOAD)
#undef CS_GL_LOAD
#define CS_GL_LOAD_OPTIONAL(type, name) api.name = reinterpret_cast<type>(lookup("gl" #name));
    CS_GL_OPTIONAL_FUNCTIONS(CS_GL_LOAD_OPTIONAL)
#undef CS_GL_LOAD_OPTIONAL
    compiledSinceRelease = false;
    return missing;
}

void noteShaderCompiled() { compiledSinceRelease = true; }

bool releaseShaderCompilerAfterUse() {
    if (!compiledSinceRelease || !api.ReleaseShaderCompiler) return false;
    compiledSinceRelease = false;
    api.ReleaseShaderCompiler();
    return true;
}

}  // namespace cs::gl
