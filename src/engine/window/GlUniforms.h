#pragma once
// Setting a program's uniforms by name and binding textures to units, as
// the scene's passes do.
#include "engine/window/GlObjects.h"
#include "platform/Math.h"

namespace cs::gl {

inline void set(const Program& p, const char* name, const Mat4& m) { api.UniformMatrix4fv(uniformAt(p, name), 1, GL_FALSE, &m[0][0]); }
inline void set(const Program& p, const char* name, const Vec3& v) { api.Uniform3f(uniformAt(p, name), v.x, v.y, v.z); }
inline void set(const Program& p, const char* name, const Vec4& v) { api.Uniform4f(uniformAt(p, name), v.x, v.y, v.z, v.w); }
inline void set(const Program& p, const char* name, float v) { api.Uniform1f(uniformAt(p, name), v); }
inline void setSampler(const Program& p, const char* name, int unit) { api.Uniform1i(uniformAt(p, name), unit); }

inline void bindTexture(int unit, GLuint id) {
    api.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    api.BindTexture(GL_TEXTURE_2D, id);
}

}  // namespace cs::gl
