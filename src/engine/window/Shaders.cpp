/*
 * Holds the GLSL of the scene, shadow, sky and upscale programs and builds GL programs from it.
 * The texts carry no version line: buildProgram() puts the dialect's header and the caller's
 * defines in front of both stages, so one text yields several variants, such as lit per vertex or
 * per pixel. The finished text is first looked up in the current binary cache, if there is one;
 * otherwise both stages are compiled and linked, and the result is handed to the cache. A failure
 * comes back as an empty program with the reason in the error string.
 */
#include "engine/window/Shaders.h"

#include <algorithm>
#include <vector>

#include "engine/window/ProgramBinaryCache.h"

namespace cs {

namespace {

// The version line has to come before everything else in a shader, so defines can only follow this
// text. ES gives fragment floats and shadow samplers no default precision; without the two
// precision lines the scene's fragment stage would not compile there.
const char* header(ShaderDialect d) {
    return d == ShaderDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                                     : "#version 330 core\n";
}

// Vertices in world space with their shape's material, shared by the scene
// and shadow passes. The material arrives packed (SceneVertex.h); aColor and
// aParams put it back together as the shader bodies read it.
#define CS_SCENE_INPUTS                                                         \
    "layout(location = 0) in vec3 aPosition;\n"                                 \
    "layout(location = 1) in vec3 aNormal;\n"                                   \
    "layout(location = 2) in vec2 aUv;\n"                                       \
    "layout(location = 3) in vec3 aLocal;\n"                                    \
    "layout(location = 4) in vec3 aTint;\n"      /* may glow past 1 */          \
    "layout(location = 5) in vec4 aFlags;\n"     /* snow, cutoff, alpha, unlit */ \
    "layout(location = 6) in vec2 aSurface;\n"   /* metallic, roughness */      \
    "layout(location = 7) in float aTexture;\n"  /* 0, 1, or minus the tile */  \
    "#define aColor vec4(aTint, aFlags.z)\n"                                    \
    "#define aParams vec4(aFlags.xyw, aTexture)\n"                              \
    /* A negative texture flag lays the texture on the world's planes, one */ \
    /* repeat every -w metres, so that pieces of road side by side join. */   \
    "#define GROUND_UV (aParams.w < 0.0 ? laidUv(aPosition, aNormal) / -aParams.w : aUv)\n" \
    CS_LAID_UV

// Faces that look up take the texture from above; the side of a deck or a
// ramp takes it along its own upright plane, which from above would smear
// into streaks. A box's faces are flat, so each picks one plane for all its
// corners and the pixels only interpolate.
#define CS_LAID_UV                                                              \
    "vec2 laidUv(vec3 p, vec3 n) {\n"                                          \
    "    vec3 a = abs(n);\n"                                                   \
    "    if (a.y >= max(a.x, a.z)) return p.xz;\n"                             \
    "    return a.x > a.z ? vec2(p.z, -p.y) : vec2(p.x, -p.y);\n"              \
    "}\n"

// Light past this level is eased toward white instead of clipped: a white
// car in full sun keeps the difference between its lit faces.
#define CS_QUOTED(x) #x
// The argument is expanded before CS_QUOTED turns it into text, so the shader receives the number
// behind CS_FOG_START and not its name. ES 3.00 does not convert int to float, so that number
// needs a decimal point.
#define CS_FOG_START_TEXT(x) "const float kFogStart = " CS_QUOTED(x) ";\n"

// Each channel is eased by itself. Up to 0.8 it passes unchanged; above that it nears 1 without a
// kink, as the curve leaves the knee with slope 1. An input of 1.0 gives 0.8 + 0.2 * (1 - 1/e),
// about 0.93, and 2.0 gives just under 1.
#define CS_TONE_CURVE                                                           \
    "vec3 eased(vec3 c) {\n"                                                    \
    "    const float knee = 0.8;\n"                                            \
    "    vec3 over = max(c - knee, 0.0);\n"                                     \
    "    return min(c, knee) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));\n" \
    "}\n"

// The defines choose which outputs exist, and kSceneFragment must be built with the same ones to
// find its inputs. Snow is mixed in before the light, so it is shaded too: it starts where the
// normal's y passes 0.25 and is full at 0.75, so an amount of 0.6 on a slope with y 0.5 mixes in
// 0.3. With uHemisphere at 1 the ambient light runs from 0.7 facing down to 1.15 facing up. Fog
// here takes clip w as its distance; with a density of 0.01 a point 50 past the start is half fog,
// and the 0.85 cap holds from 85 on.
const char* kSceneVertex = CS_SCENE_INPUTS CS_TONE_CURVE CS_FOG_START_TEXT(CS_FOG_START) R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
#ifdef VERTEX_LIGHTING
// Lit and fogged once per vertex: the pixels only interpolate a colour.
// Fog grows with depth along the view, so it is exact at the corners and
// off only where a triangle straddles where the fog starts: large surfaces
// (PIXEL_FOG) carry the unclamped amount, which interpolates exactly, and
// clamp and mix it per pixel; so do textured ones, whose texture must not
// tint the fog.
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uHemisphere;
uniform vec4 uFog;           // colour, density
// Colour and alpha in one: every corner of a piece carries the same alpha,
// so it interpolates to itself, and one input fewer is set up per triangle.
// A flat face fogged per pixel is lit alike at every corner: its colour is
// taken from one corner instead of interpolated at each pixel.
#ifdef FLAT_SHADE
flat out vec4 vShade;
#else
out vec4 vShade;
#endif
#ifdef PIXEL_FOG
out float vFog;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef DISSOLVE
out vec3 vLocal;
flat out float vCutoff;
#endif
void main() {
    vec3 n = normalize(aNormal);
    vec3 color = aColor.rgb;
    if (aParams.x > 0.0) {
        float upward = smoothstep(0.25, 0.75, n.y);
        color = mix(color, vec3(0.94, 0.96, 1.0), clamp(aParams.x, 0.0, 1.0) * upward);
    }
    if (aParams.z < 0.5) {
        float diffuse = max(dot(n, uToLight), 0.0);
        vec3 ambient = uAmbient * mix(1.0, mix(0.7, 1.15, n.y * 0.5 + 0.5), uHemisphere);
        color = eased(color * (ambient + uLightColor * diffuse));
    }
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    float fog = (gl_Position.w - kFogStart) * uFog.a;
#ifdef PIXEL_FOG
    vFog = fog;
    vShade = vec4(color, aColor.a);
#else
    vShade = vec4(mix(color, uFog.rgb, clamp(fog, 0.0, 0.85)), aColor.a);
#endif
#ifdef TEXTURED
    vUv = GROUND_UV;
#endif
#ifdef DISSOLVE
    vLocal = aLocal;
    vCutoff = aParams.y;
#endif
}
#else
out vec3 vWorld;
out vec3 vNormal;
#ifdef DISSOLVE
out vec3 vLocal;
#endif
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec2 vSurface;
out vec4 vShadow;
void main() {
    vec4 world = vec4(aPosition, 1.0);
    vNormal = aNormal;
    vWorld = aPosition;
#ifdef DISSOLVE
    vLocal = aLocal;
#endif
    vUv = GROUND_UV;
    vColor = aColor;
    vParams = aParams;
    vSurface = aSurface;
    vShadow = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
#endif
)";

// Fog is mixed in last, so it also covers the glowing edge of a dissolving surface. With a cutoff
// of 0.5, grain below 0.5 is discarded, grain of 0.53 is half glow, and from 0.56 on the surface
// shows plain. A shadow lookup is pushed out by 0.6 texels where the surface faces the light and
// by 2.2 where it is edge-on; points outside the map count as lit. Roughness 0.5 gives a shininess
// of 2 / 0.0625 - 2 = 30, and roughness 1 cancels the highlight through its last factor. Faces
// turned from the light pass 0 to highlight(), so none glints there.
const char* kSceneFragment = CS_TONE_CURVE CS_FOG_START_TEXT(CS_FOG_START) R"(
#ifdef VERTEX_LIGHTING
#ifdef FLAT_SHADE
flat in vec4 vShade;
#else
in vec4 vShade;
#endif
#ifdef PIXEL_FOG
in float vFog;
uniform vec4 uFog;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef DISSOLVE
in vec3 vLocal;
flat in float vCutoff;
uniform sampler2D uNoise;
#endif
out vec4 fragColor;
void main() {
    fragColor = vShade;
#ifdef TEXTURED
    fragColor *= texture(uTexture, vUv);
#endif
#ifdef DISSOLVE
    // The grain and its glowing edge as lit per pixel, before the fog.
    float grain = texture(uNoise, vLocal.xz * 0.35 + vLocal.y * vec2(0.23, 0.41)).r;
    if (grain < vCutoff) discard;
    fragColor.rgb = mix(fragColor.rgb, vec3(1.0, 0.55, 0.1), 1.0 - smoothstep(0.0, 0.06, grain - vCutoff));
#endif
#ifdef PIXEL_FOG
    fragColor.rgb = mix(fragColor.rgb, uFog.rgb, clamp(vFog, 0.0, 0.85));
#endif
}
#else
in vec3 vWorld;
in vec3 vNormal;
#ifdef DISSOLVE
in vec3 vLocal;
#endif
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;   // snow amount, dissolve cutoff, unlit, textured (below 0: on the ground plane)
flat in vec2 vSurface;  // metallic, roughness
in vec4 vShadow;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uHemisphere;   // 0: flat ambient, 1: sky above and ground below
uniform vec3 uCameraPos;
uniform vec4 uFog;           // colour, density
uniform float uShadows;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uNoise;
uniform sampler2D uTexture;
out vec4 fragColor;

// How much of the light reaches a point with normal n. The point is looked
// up a little way out along its normal, further the more the surface turns
// from the light: neighbouring taps of a sloping receiver then do not
// compare against the receiver itself (acne) and the depth bias can stay
// small enough that shadows keep touching their casters.
float shadowFactor(vec3 n) {
    if (uShadows < 0.5) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    // The light's view is orthographic: its rows' lengths are its scale,
    // two over the window's width and over its depth range.
    float perMetre = length(vec3(uLightViewProj[0][0], uLightViewProj[1][0], uLightViewProj[2][0]));
    float depthPerMetre = 0.5 * length(vec3(uLightViewProj[0][2], uLightViewProj[1][2], uLightViewProj[2][2]));
    float texelMetres = 2.0 * texel.x / perMetre;
    float facing = clamp(dot(n, uToLight), 0.0, 1.0);
    vec3 pushed = n * texelMetres * (0.6 + 1.6 * (1.0 - facing));
    vec3 p = (vShadow.xyz + (uLightViewProj * vec4(pushed, 0.0)).xyz) / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float reference = p.z - 0.04 * depthPerMetre;
    // Nine linear-filtered comparisons a texel apart: each blends four
    // texels, together a soft edge some three texels wide instead of steps.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel, reference));
    lit /= 9.0;
    // Fade out towards the window's rim, so that where the map ends shows
    // no line.
    float rim = min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
    return mix(1.0, lit, smoothstep(0.0, 0.06, rim));
}

// A Blinn-Phong highlight sized by the roughness (none on fully rough
// surfaces), in the surface's own colour on metals.
vec3 highlight(vec3 base, vec3 n, float lit) {
    float rough = clamp(vSurface.y, 0.08, 1.0);
    float shininess = min(2.0 / (rough * rough * rough * rough) - 2.0, 1024.0);
    vec3 h = normalize(uToLight + normalize(uCameraPos - vWorld));
    float glint = pow(max(dot(n, h), 0.0), max(shininess, 1.0)) * min((shininess + 8.0) / 8.0, 8.0);
    vec3 tint = mix(vec3(0.04), base, vSurface.x);
    return tint * uLightColor * (glint * lit * (1.0 - rough));
}

void main() {
    vec4 base = vColor;
    if (vParams.w != 0.0) base *= texture(uTexture, vUv);
    float edge = 0.0;
#ifdef DISSOLVE
    // Only dissolving surfaces may discard: the others keep early depth tests.
    float cutoff = vParams.y;
    float grain = texture(uNoise, vLocal.xz * 0.35 + vLocal.y * vec2(0.23, 0.41)).r;
    if (grain < cutoff) discard;
    edge = 1.0 - smoothstep(0.0, 0.06, grain - cutoff);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 color = base.rgb;
    if (vParams.x > 0.0) {
        float upward = smoothstep(0.25, 0.75, n.y);
        color = mix(color, vec3(0.94, 0.96, 1.0), clamp(vParams.x, 0.0, 1.0) * upward);
    }
    if (vParams.z < 0.5) {
        float lit = shadowFactor(n);
        float diffuse = max(dot(n, uToLight), 0.0) * lit;
        vec3 ambient = uAmbient * mix(1.0, mix(0.7, 1.15, n.y * 0.5 + 0.5), uHemisphere);
        color = eased(color * (ambient + uLightColor * diffuse) + highlight(color, n, diffuse > 0.0 ? lit : 0.0));
    }
    color = mix(color, vec3(1.0, 0.55, 0.1), edge);
    float dist = length(vWorld - uCameraPos);
    color = mix(color, uFog.rgb, clamp((dist - kFogStart) * uFog.a, 0.0, 0.85));
    fragColor = vec4(color, base.a);
}
#endif
)";

// Takes the same inputs as the scene's vertex stage, so the same vertex layout serves both passes.
// Only dissolving pieces need to pass on their local position and cutoff.
const char* kShadowVertex = CS_SCENE_INPUTS R"(
uniform mat4 uLightViewProj;
#ifdef DISSOLVE
out vec3 vLocal;
flat out float vCutoff;
#endif
void main() {
#ifdef DISSOLVE
    vLocal = aLocal;
    vCutoff = aParams.y;
#endif
    gl_Position = uLightViewProj * vec4(aPosition, 1.0);
}
)";

// The grain lookup repeats the one in kSceneFragment, scale and offsets included, so the holes in
// a shadow match the holes in the surface that casts it. Change both together. Without DISSOLVE
// nothing is discarded.
const char* kShadowFragment = R"(
#ifdef DISSOLVE
in vec3 vLocal;
flat in float vCutoff;
#endif
uniform sampler2D uNoise;
out vec4 fragColor;
void main() {
#ifdef DISSOLVE
    if (texture(uNoise, vLocal.xz * 0.35 + vLocal.y * vec2(0.23, 0.41)).r < vCutoff) discard;
#endif
    fragColor = vec4(1.0);
}
)";

// The sky's colour along a view direction (an untextured sky: gradient,
// drifting clouds from the noise texture, the sun's glow).
#define CS_SKY_COLOUR                                                                  \
    "uniform vec3 uZenith;\n"                                                          \
    "uniform vec3 uHorizon;\n"                                                         \
    "uniform vec3 uGround;\n"                                                          \
    "uniform vec3 uToSun;\n"                                                           \
    "uniform float uRotation;\n" /* radians */                                         \
    "uniform sampler2D uNoise;\n"                                                      \
    "#ifdef VERTEX_SKY\n"                                                              \
    "#define SKY_NOISE(s, uv) textureLod(s, uv, 0.0)\n"                               \
    "#else\n"                                                                          \
    "#define SKY_NOISE(s, uv) texture(s, uv)\n"                                       \
    "#endif\n"                                                                         \
    "vec3 turnedRay(vec3 dir) {\n"                                                     \
    "    float c = cos(uRotation), s = sin(uRotation);\n"                              \
    "    return vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);\n"          \
    "}\n"                                                                              \
    "vec3 skyColour(vec3 dir) {\n"                                                     \
    "    vec3 turned = turnedRay(dir);\n"                                              \
    "    float up = max(dir.y, 0.0);\n"                                                \
    "    vec3 color = mix(uHorizon, uZenith, sqrt(up));\n"                             \
    /* a pale haze just over the horizon, where the air is thickest */               \
    "    color += vec3(0.06) * (1.0 - smoothstep(0.0, 0.12, up));\n"                   \
    "    if (dir.y < 0.0) color = mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));\n"   \
    "    float sun = max(dot(dir, uToSun), 0.0);\n"                                    \
    "    vec2 uv = turned.xz / (abs(turned.y) + 0.18) * 0.11;\n"                       \
    "    float n = SKY_NOISE(uNoise, uv).r;\n"                                         \
    /* clouds thin out towards the horizon and are lit on the sun's side */          \
    "    float cloud = smoothstep(0.43, 0.72, n) * min(up * 7.0, 1.0);\n"              \
    "    vec3 cloudColour = mix(vec3(0.78, 0.82, 0.88), vec3(1.0), n) + vec3(0.12, 0.09, 0.04) * sun * sun;\n" \
    "    color = mix(color, cloudColour, cloud * 0.9);\n"                              \
    "    float glow = sun * sun;\n"                                                    \
    "    glow *= glow;\n"                                                              \
    "    glow *= glow;\n"                                                              \
    "    return color + vec3(1.0, 0.9, 0.7) * (glow * 0.2 + smoothstep(0.9993, 0.9997, sun) * 1.2);\n" \
    "}\n"

// With z equal to w the sky lands at depth 1.0, the farthest there is: a less-or-equal test lets
// it through where depth is still at its cleared value of 1, while a strict less test would reject
// it. The ray is handed on unnormalised, because only the far-plane points themselves interpolate
// linearly. The coarse-grid variant reads the noise at an explicit level, as a vertex stage has no
// derivatives to choose one. uRotation turns the clouds but not the sun, whose glow is the eighth
// power of the cosine to it, plus a disc fading out between about 1.4 and 2.1 degrees.
const char* kSkyVertex = CS_SKY_COLOUR R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
#ifdef VERTEX_SKY
// Coloured at the corners of a coarse grid over the screen.
out vec3 vColor;
#else
out vec3 vRay;
#endif
void main() {
    // Far-plane points interpolate linearly across the screen; their
    // direction from the eye is the view ray.
    vec4 far = uInverseViewProj * vec4(aCorner, 1.0, 1.0);
#ifdef VERTEX_SKY
    vColor = skyColour(normalize(far.xyz / far.w - uCameraPos));
#else
    vRay = far.xyz / far.w - uCameraPos;
#endif
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// A sky texture is read as a longitude and latitude map: a turned ray along +z lands at u 0.5, and
// one straight up at v 0.5 - 0.5 = 0. The clamp keeps asin defined when rounding lifts y a hair
// past 1. uZenith serves as a tint for the texture here, while the untextured sky uses it as the
// colour overhead. The coarse-grid variant has no textured branch and takes its colour from the
// vertices.
const char* kSkyFragment = CS_SKY_COLOUR R"(
#ifdef VERTEX_SKY
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
#else
in vec3 vRay;
uniform float uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    vec3 dir = normalize(vRay);
    vec3 color;
    if (uTextured > 0.5) {
        vec3 turned = turnedRay(dir);
        vec2 uv = vec2(atan(turned.x, turned.z) / (2.0 * PI) + 0.5, 0.5 - asin(clamp(turned.y, -1.0, 1.0)) / PI);
        color = texture(uTexture, uv).rgb * uZenith;
    } else {
        color = skyColour(dir);
    }
    fragColor = vec4(color, 1.0);
}
#endif
)";

// Corners come in clip space: -1 maps to texture coordinate 0 and 1 to 1, so the picture keeps its
// orientation and fills the viewport.
const char* kUpscaleVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
    vUv = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

// Copies the picture unchanged, alpha included; how it looks when enlarged rests on the filter set
// for the bound texture.
const char* kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";

// Writes to log only on failure. The count taken here covers real compilations: a program that
// comes from the cache returns before this is reached.
bool compile(GLuint shader, const std::string& source, std::string& log) {
    const char* text = source.c_str();
    gl::api.ShaderSource(shader, 1, &text, nullptr);
    gl::api.CompileShader(shader);
    gl::noteShaderCompiled();
    GLint ok = 0;
    gl::api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    gl::api.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero and is 0 when the driver has no log. At least
    // one zeroed byte is kept, so that reading the buffer as a string then gives an empty text.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 1)));
    gl::api.GetShaderInfoLog(shader, length, nullptr, buffer.data());
    log = buffer.data();
    return false;
}

}  // namespace

// The two texts of a pair belong together: what the vertex stage puts out under a set of defines
// is what the fragment stage takes in. The name appears in the error messages.
const ProgramSource kSceneProgram{"scene", kSceneVertex, kSceneFragment};
const ProgramSource kShadowProgram{"shadow", kShadowVertex, kShadowFragment};
const ProgramSource kSkyProgram{"sky", kSkyVertex, kSkyFragment};
const ProgramSource kUpscaleProgram{"upscale", kUpscaleVertex, kUpscaleFragment};

// The defines go in between the header and the text of both stages, so each must be a whole line
// ending in a newline. Needs a current GL context. The error string is written only when a stage
// or the link fails.
gl::Program buildProgram(const ProgramSource& source, ShaderDialect dialect, std::string& error,
                         const std::string& defines) {
    const std::string vertex = header(dialect) + defines + source.vertex;
    const std::string fragment = header(dialect) + defines + source.fragment;
    ProgramBinaryCache* kept = ProgramBinaryCache::current();
    // The key is the full text of both stages, so another dialect, another define or an edited
    // shader looks up a different entry. The marker line is never compiled.
    const std::string whole = vertex + "\n// fragment\n" + fragment;
    if (kept)
        if (gl::Program program = kept->load(whole)) return program;
    // GL keeps an attached shader object for as long as its program holds it, so these two need
    // not outlive the function.
    gl::Shader vs(gl::api.CreateShader(GL_VERTEX_SHADER));
    gl::Shader fs(gl::api.CreateShader(GL_FRAGMENT_SHADER));
    std::string log;
    if (!compile(vs.id(), vertex, log)) {
        error = std::string("shader '") + source.name + "' (vertex): " + log;
        return {};
    }
    if (!compile(fs.id(), fragment, log)) {
        error = std::string("shader '") + source.name + "' (fragment): " + log;
        return {};
    }
    gl::Program program = gl::Program::create();
    gl::api.AttachShader(program.id(), vs.id());
    gl::api.AttachShader(program.id(), fs.id());
    gl::api.LinkProgram(program.id());
    // Stages that compile alone can still disagree, for instance when the fragment stage reads an
    // input the vertex stage does not declare; that only shows at the link.
    GLint ok = 0;
    gl::api.GetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl::api.GetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 1)));
        gl::api.GetProgramInfoLog(program.id(), length, nullptr, buffer.data());
        error = std::string("shader '") + source.name + "' (link): " + buffer.data();
        return {};
    }
    // Reached only after a successful link, so a failed build is not stored.
    if (kept) kept->save(whole, program);
    return program;
}

}  // namespace cs
