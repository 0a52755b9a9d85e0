#pragma once
// GLSL for the renderer, written once for both OpenGL ES 3.0 and desktop
// OpenGL 3.3 core: each source gets a small version header for the context
// it compiles on.
#include <string>

#include "engine/window/GlObjects.h"

namespace cs {

enum class ShaderDialect { Es300, Core330 };

// How far along the view, in metres, the scene's fog begins: nearer than
// that a surface shows its own colour. The shaders are given the same figure.
#define CS_FOG_START 40.0
inline constexpr float kFogStart = static_cast<float>(CS_FOG_START);

struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const ProgramSource kSceneProgram;   // lit, unlit, snow and dissolve surfaces
extern const ProgramSource kShadowProgram;  // depth from the light
extern const ProgramSource kSkyProgram;
extern const ProgramSource kUpscaleProgram;  // a reduced-size view stretched over the screen

// Compiles and links; on failure returns an empty program and sets error to
// the program's name with the compiler's log.
// `defines` goes after the version header ("#define DISSOLVE\n").
gl::Program buildProgram(const ProgramSource& source, ShaderDialect dialect, std::string& error,
                         const std::string& defines = {});

}  // namespace cs
