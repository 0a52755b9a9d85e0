#include "engine/window/EdgeSmoothing.h"

#include "engine/core/Settings.h"
#include "engine/window/GlUniforms.h"

namespace cs {

namespace {

// Five samples a pixel, as a software rasteriser pays for each: the centre
// and four taken half a pixel off diagonally, which the linear filter turns
// into averages of four pixels each. Where their brightness differs enough
// there is an edge; the difference across it gives the line it runs along,
// and the pixel is blended with the two diagonal samples nearest that line,
// more the stronger the edge.
const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 centre = texture(uTexture, vUv).rgb;
    vec3 nw = texture(uTexture, vUv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 ne = texture(uTexture, vUv + vec2(0.5, -0.5) * uTexel).rgb;
    vec3 sw = texture(uTexture, vUv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 se = texture(uTexture, vUv + vec2(0.5, 0.5) * uTexel).rgb;
    float lNW = luma(nw), lNE = luma(ne), lSW = luma(sw), lSE = luma(se);
    float lMin = min(min(lNW, lNE), min(lSW, lSE));
    float lMax = max(max(lNW, lNE), max(lSW, lSE));
    float contrast = lMax - lMin;
    if (contrast < max(0.03, lMax * 0.1)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // Along the edge: the diagonal pair whose two samples differ least.
    bool alongNwSe = abs(lNW - lSE) < abs(lNE - lSW);
    vec3 along = alongNwSe ? nw + se : ne + sw;
    float strength = clamp(contrast * 5.0, 0.0, 1.0) * 0.85;
    fragColor = vec4(mix(centre, along * 0.5, strength), 1.0);
}
)";

}  // namespace

EdgeSmoothing::EdgeSmoothing(ShaderDialect dialect, bool software, double budget, std::string& error) {
    // A pass over every pixel of the window costs a software rasteriser
    // several milliseconds, more than a frame can spare: there it is off
    // unless asked for, and even then it gives way while frames run over
    // their budget.
    enabled_ = settings::edgeSmoothing.given().value_or(!software);
    if (!enabled_ || !error.empty()) return;
    if (software) load_.emplace(budget);
    // The copy's vertex shader: one triangle over the screen, with the
    // image's coordinates.
    const ProgramSource source{"edge smoothing", kUpscaleProgram.vertex, kFragment};
    program_ = buildProgram(source, dialect, error);
}

bool EdgeSmoothing::draw(GLuint source, int width, int height, const ClipSpaceMesh& screen) const {
    if (!enabled_ || !program_) return false;
    gl::api.UseProgram(program_.id());
    gl::setSampler(program_, "uTexture", 0);
    gl::api.Uniform2f(gl::uniformAt(program_, "uTexel"), 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    gl::bindTexture(0, source);
    screen.draw();
    return true;
}

bool EdgeSmoothing::frameDrawn(double seconds) {
    if (!load_) return false;
    const bool wasOn = enabled_;
    // Once it is off, the view goes straight into the window again and its
    // own target is let go (SceneRenderer).
    if (load_->frameDrawn(seconds)) enabled_ = load_->on();
    return wasOn;
}

}  // namespace cs
