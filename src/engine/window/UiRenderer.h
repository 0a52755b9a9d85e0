#pragma once
// Draws the laid-out UI and the ad overlay on top of the 3D view: images
// (colour, texture, rounded corners), labels, the pressed and disabled look
// of buttons, and the house ads.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/AdOverlay.h"
#include "engine/ui/UiLayout.h"
#include "engine/window/ChangedArea.h"
#include "engine/window/GlObjects.h"
#include "engine/window/UiBatch.h"
#include "engine/window/Shaders.h"
#include "engine/window/TextCache.h"
#include "engine/window/Textures.h"

namespace cs {

class SceneObject;

enum class TextAlign { Left, Center, Right };

// How far a UI object is turned on screen, in radians clockwise: its local
// turn about Z (UI space has y up, so a positive roll turns it the other way).
float screenTurn(const SceneObject& object);

// Whether any pixel of the quad (turned, with its antialiased edge) may
// fall within the part of a framebuffer this many pixels high.
bool quadMeets(const UiQuad& quad, const PixelRect& part, int framebufferHeight);

// A UI pass is recorded first (begin, the draw calls, end) and drawn after,
// straight over the window: each shape costs only the pixels it covers.
// The recording tells whether the pass is the same as the last one, so that
// a window whose view and UI are both unchanged can be left as it is.
class UiRenderer {
public:
    UiRenderer(ShaderDialect dialect, TextureLibrary& textures, TextCache& text);
    const std::string& error() const { return error_; }

    // Starts recording a UI pass: screen is the window size in window pixels
    // (the UI's units), drawable the framebuffer size in pixels.
    void begin(Vec2 screen, int drawableWidth, int drawableHeight);
    // Ends the recording; true when this pass is the same as the last one
    // and shows nothing that changes by itself.
    bool end();
    // Draws the recorded pass over the window's framebuffer: all of it, or
    // only within the given parts.
    void drawOverWindow();
    void drawOverWindow(const std::optional<std::vector<PixelRect>>& parts);

    void drawLayout(const UiLayout& layout);
    void drawAds(const AdScreen& ads);

    void fill(const Vec4& rect, const Vec4& top, const Vec4& bottom, float radius);
    void fill(const Vec4& rect, const Vec4& color, float radius) { fill(rect, color, color, radius); }
    void image(const Vec4& rect, const Vec4& color, float radius, const TextureRef& texture);
    void text(const std::string& text, const Vec4& rect, float size, const Vec4& color, TextAlign align, bool bold);

private:
    void drawQuads(const std::vector<UiQuad>& quads);
    void quad(const Vec4& rect, const Vec4& top, const Vec4& bottom, float radius, const TextureRef& texture, const Vec4& uv);
    void drawNode(const UiNode& node);
    void drawBanner(const Vec4& rect, int corner, float scale);

    TextureLibrary& textures_;
    TextCache& text_;
    std::string error_;
    UiBatch batch_;
    float turn_ = 0.0f;   // the turn of what is recorded now
    float ratio_ = 1.0f;  // framebuffer pixels per window pixel
    Vec2 drawable_{1.0f}, lastDrawable_{0.0f};
    std::vector<UiQuad> quads_, lastQuads_;
    std::vector<UiQuad> within_;  // of the quads, those that meet one part of the window
    bool live_ = false;  // this pass shows a texture that changes every frame
};

}  // namespace cs
