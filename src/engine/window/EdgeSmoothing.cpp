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
// more the stronger the edge. Smoothing in place, a pixel off any edge is
// discarded: nothing is written there, and the window keeps what it had.
const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTexel;
#ifdef IN_PLACE
uniform vec2 uOrigin;
#endif
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
#ifdef IN_PLACE
    // The copied band's texel under this window pixel.
    vec2 uv = (gl_FragCoord.xy - uOrigin) * uTexel;
#else
    vec2 uv = vUv;
#endif
    vec3 nw = texture(uTexture, uv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 ne = texture(uTexture, uv + vec2(0.5, -0.5) * uTexel).rgb;
    vec3 sw = texture(uTexture, uv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 se = texture(uTexture, uv + vec2(0.5, 0.5) * uTexel).rgb;
    float lNW = luma(nw), lNE = luma(ne), lSW = luma(sw), lSE = luma(se);
    float lMin = min(min(lNW, lNE), min(lSW, lSE));
    float lMax = max(max(lNW, lNE), max(lSW, lSE));
    float contrast = lMax - lMin;
    bool even = contrast < max(0.03, lMax * 0.1);
#ifdef IN_PLACE
    if (even) discard;
#endif
    vec3 centre = texture(uTexture, uv).rgb;
    // Along the edge: the diagonal pair whose two samples differ least.
    bool alongNwSe = abs(lNW - lSE) < abs(lNE - lSW);
    vec3 along = alongNwSe ? nw + se : ne + sw;
    float strength = even ? 0.0 : clamp(contrast * 5.0, 0.0, 1.0) * 0.85;
    fragColor = vec4(mix(centre, along * 0.5, strength), 1.0);
}
)";

// The copy's vertex shader: one triangle over the screen, with the image's
// coordinates (taken when first needed: it is set up in another file).
ProgramSource smoothingProgram() { return {"edge smoothing", kUpscaleProgram.vertex, kFragment}; }

}  // namespace

EdgeSmoothing::EdgeSmoothing(ShaderDialect dialect, bool software, double budget, std::string& error)
    : inPlace_(software) {
    // A pass over every pixel of the window costs a software rasteriser
    // several milliseconds however little it writes, more than a frame can
    // spare: there it is off unless asked for, and even then it gives way
    // while frames run over their budget.
    enabled_ = settings::edgeSmoothing.given().value_or(!software);
    if (!enabled_ || !error.empty()) return;
    if (software) load_.emplace(budget);
    if (inPlace_) {
        inPlaceSmoothing_ = std::make_unique<InPlaceSmoothing>(smoothingProgram(), dialect, error);
        return;
    }
    program_ = buildProgram(smoothingProgram(), dialect, error);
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

void EdgeSmoothing::smoothInPlace(const PixelRect& area, int width, int height) {
    if (enabled_ && inPlaceSmoothing_) inPlaceSmoothing_->smooth(area, width, height);
}

bool EdgeSmoothing::frameDrawn(double seconds) {
    if (!load_) return false;
    const bool wasOn = enabled_;
    if (load_->frameDrawn(seconds)) {
        enabled_ = load_->on();
        // Its band is freed while it is off: that heap is better spent
        // than kept for a pass that is not drawn.
        if (!enabled_ && inPlaceSmoothing_) inPlaceSmoothing_->release();
    }
    return wasOn;
}

}  // namespace cs
