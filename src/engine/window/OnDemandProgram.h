#pragma once
// A program compiled and linked the first time something is drawn with it.
// A software rasteriser turns every linked program into about a megabyte
// of machine code, so variants a scene never draws with cost nothing. A
// program that fails to build is reported once, naming it, and stays
// empty: what it would have drawn is skipped, the rest of the frame goes on.
#include <string>

#include "engine/window/GlObjects.h"
#include "engine/window/Shaders.h"

namespace cs {

class OnDemandProgram {
public:
    // label names the variant in a failure ("scene, dissolve"); defines go
    // after the version header.
    OnDemandProgram(const ProgramSource& source, ShaderDialect dialect, std::string label, std::string defines = {});

    // The program, built on the first call; null when it cannot be built.
    const gl::Program* get();
    bool built() const { return static_cast<bool>(program_); }

private:
    const ProgramSource* source_;
    ShaderDialect dialect_;
    std::string label_;
    std::string defines_;
    gl::Program program_;
    bool tried_ = false;
};

}  // namespace cs
