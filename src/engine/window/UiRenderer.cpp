/*
 * Turns laid-out UI nodes and ad overlays into a flat list of rectangles, then draws that list
 * over the window. Between begin and end, layout nodes, banners and full-screen ads are broken
 * down into fills, images and texts, which all end in quad, where window units become framebuffer
 * pixels and the current turn is attached. The previous list is kept, so end can compare the two
 * passes and report whether anything differs. Drawing happens afterwards from the recorded list,
 * whole or cut to parts of the window. Recording order is painting order, so whatever must lie on
 * top is recorded later.
 */
#include "engine/window/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/ui/HouseAds.h"
#include "platform/Ads.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace cs {

namespace {


// Any other name, an empty one included, centres the text.
TextAlign alignNamed(const std::string& a) {
    if (a == "left") return TextAlign::Left;
    if (a == "right") return TextAlign::Right;
    return TextAlign::Center;
}

// The fraction is of the whole side, half of it taken off at each edge, so the centre stays put:
// 0.05 of a rectangle at x 10 and 100 wide gives x 12.5 and width 95.
Vec4 shrunk(const Vec4& r, float fraction) {
    const float dx = r.z * fraction * 0.5f, dy = r.w * fraction * 0.5f;
    return {r.x + dx, r.y + dy, r.z - 2 * dx, r.w - 2 * dy};
}

// Alpha is kept, so a darkened shape covers as much as before.
Vec4 darker(const Vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

const Vec4 kWhite{1.0f};
const Vec4 kBadge{1.0f, 0.84f, 0.2f, 1.0f};
const Vec4 kInk{0.1f, 0.1f, 0.14f, 1.0f};

}  // namespace

float screenTurn(const SceneObject& object) {
    // The bearing of the turned X axis in the plane of the screen.
    const Vec3 x = object.localRotation() * Vec3(1.0f, 0.0f, 0.0f);
    // An X axis pointing straight into or out of the screen has no bearing there, so the object
    // counts as unturned.
    if (std::abs(x.x) + std::abs(x.y) < 1e-6f) return 0.0f;
    // atan2 counts anticlockwise with y up, hence the minus: a quarter roll takes X to (0, 1),
    // whose bearing of pi/2 becomes -pi/2.
    return -std::atan2(x.y, x.x);
}

// Errs towards true: the box is larger than a turned shape, so a quad may be kept that touches no
// pixel of the part, but one that does is not dropped.
bool quadMeets(const UiQuad& quad, const PixelRect& part, int framebufferHeight) {
    // The box round the turned rectangle, with a pixel's margin for the
    // antialiased edge.
    const Vec2 size{quad.rect.z, quad.rect.w};
    const Vec2 centre = Vec2(quad.rect.x, quad.rect.y) + 0.5f * size;
    const float c = std::abs(std::cos(quad.turn)), s = std::abs(std::sin(quad.turn));
    // The extents of a turned rectangle: 100 x 20 at a quarter turn has c = 0 and s = 1, giving
    // halves of 10 and 50, plus the margin.
    const Vec2 half = 0.5f * Vec2(c * size.x + s * size.y, s * size.x + c * size.y) + Vec2(1.0f);
    // Quads count rows from the top, parts from the bottom.
    const float bottom = static_cast<float>(framebufferHeight) - (centre.y + half.y);
    // Flipping swaps the roles of the edges: in a framebuffer 600 high, a box over rows 10 to 40
    // from the top has its top at 590 and its bottom at 560.
    const float top = static_cast<float>(framebufferHeight) - (centre.y - half.y);
    return centre.x + half.x > static_cast<float>(part.x) && centre.x - half.x < static_cast<float>(part.x + part.width) &&
           top > static_cast<float>(part.y) && bottom < static_cast<float>(part.y + part.height);
}

// The batch is handed error_, which must therefore stay declared before batch_ in the class, as
// members are constructed in that order.
UiRenderer::UiRenderer(ShaderDialect dialect, TextureLibrary& textures, TextCache& text)
    : textures_(textures), text_(text), batch_(dialect, error_) {}

void UiRenderer::begin(Vec2 screen, int drawableWidth, int drawableHeight) {
    drawable_ = {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)};
    // Taken from the widths alone and used for both axes; a screen without width gives 1 rather
    // than a division by zero.
    ratio_ = screen.x > 0.0f ? drawable_.x / screen.x : 1.0f;
    turn_ = 0.0f;
    live_ = false;
    // Swapping before clearing leaves the last pass in lastQuads_ for end to compare with, and
    // lets both lists keep their allocated memory.
    quads_.swap(lastQuads_);
    quads_.clear();
}

bool UiRenderer::end() {
    text_.endFrame();
    // A live texture keeps its id while its picture changes, so equal quads prove nothing then.
    // The size is compared too, since a resized framebuffer needs drawing even with the same
    // quads.
    const bool same = !live_ && quads_ == lastQuads_ && drawable_ == lastDrawable_;
    lastDrawable_ = drawable_;
    return same;
}

// No value means the whole window, while an empty list draws nothing. Parts should not overlap:
// translucent shapes would be blended twice on the pixels they share.
void UiRenderer::drawOverWindow(const std::optional<std::vector<PixelRect>>& parts) {
    if (!parts) {
        drawOverWindow();
        return;
    }
    // Each part gets only the shapes that reach into it, in their order: on
    // a software rasteriser every draw call costs as much as a small
    // shape's pixels whether the scissor leaves it any or not.
    const int height = static_cast<int>(drawable_.y);
    gl::api.Enable(GL_SCISSOR_TEST);
    for (const PixelRect& part : *parts) {
        within_.clear();
        for (const UiQuad& q : quads_)
            if (quadMeets(q, part, height)) within_.push_back(q);
        if (within_.empty()) continue;
        // Parts count rows from the bottom as glScissor does, so they pass through without a flip.
        gl::api.Scissor(part.x, part.y, part.width, part.height);
        drawQuads(within_);
    }
    gl::api.Disable(GL_SCISSOR_TEST);
}

void UiRenderer::drawOverWindow() { drawQuads(quads_); }

// Leaves the scissor as the caller set it, which is how drawing by parts is confined. Blending is
// switched off again at the end, but depth testing and culling stay off, so later 3D drawing has
// to enable what it needs.
void UiRenderer::drawQuads(const std::vector<UiQuad>& quads) {
    const int width = static_cast<int>(drawable_.x), height = static_cast<int>(drawable_.y);
    gl::api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::api.Viewport(0, 0, width, height);
    gl::api.Disable(GL_DEPTH_TEST);
    gl::api.Disable(GL_CULL_FACE);
    gl::api.Enable(GL_BLEND);
    // Colours blend over what is there; alpha adds up coverage.
    gl::api.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.draw(quads, width, height);
    gl::api.Disable(GL_BLEND);
}

// Every recorded shape passes through here. With a ratio of 2, a rectangle {10, 20, 100, 30} of
// radius 8 is stored as {20, 40, 200, 60} of radius 16.
void UiRenderer::quad(const Vec4& rect, const Vec4& top, const Vec4& bottom, float radius, const TextureRef& texture,
                      const Vec4& uv) {
    if (rect.z <= 0.0f || rect.w <= 0.0f || (top.a <= 0.0f && bottom.a <= 0.0f)) return;
    // Set only after the test above, so a live texture on an empty or fully transparent shape does
    // not force redrawing.
    live_ = live_ || texture.live;
    quads_.push_back({rect * ratio_, top, bottom, uv, radius * ratio_, turn_, texture.id});
}

void UiRenderer::fill(const Vec4& rect, const Vec4& top, const Vec4& bottom, float radius) {
    quad(rect, top, bottom, radius, TextureRef{}, {0, 0, 1, 1});
}

void UiRenderer::image(const Vec4& rect, const Vec4& color, float radius, const TextureRef& texture) {
    // A picture stored bottom row first is turned upright by swapping its two v coordinates.
    const Vec4 uv = texture.bottomUp ? Vec4(0, 1, 1, 0) : Vec4(0, 0, 1, 1);
    quad(rect, color, color, radius, texture, uv);
}

void UiRenderer::text(const std::string& s, const Vec4& rect, float size, const Vec4& color, TextAlign align, bool bold) {
    if (s.empty() || size <= 0.0f || color.a <= 0.0f) return;
    // Text is made at its framebuffer size, not scaled up from window units, and at no less than 4
    // pixels.
    const int pixelSize = std::max(4, static_cast<int>(std::lround(size * ratio_)));
    const int maxWidth = static_cast<int>(rect.z * ratio_);
    // Text wraps when it has a line break of its own or is wider than its box; a box without width
    // never wraps it.
    const bool wrap = maxWidth > 0 && (s.find('\n') != std::string::npos || text_.measure(s, pixelSize, bold) > maxWidth);
    const TextureRef t = text_.get(s, pixelSize, bold, wrap ? maxWidth : 0);
    if (!t) return;
    // Back to window units, because quad multiplies by the ratio again.
    const float w = static_cast<float>(t.width) / ratio_, h = static_cast<float>(t.height) / ratio_;
    float x = rect.x + (rect.z - w) * 0.5f;
    if (align == TextAlign::Left) x = rect.x;
    if (align == TextAlign::Right) x = rect.x + rect.z - w;
    // Text taller than its box sticks out equally above and below.
    const float y = rect.y + (rect.w - h) * 0.5f;
    // The corner is moved to a whole framebuffer pixel, so that unturned text maps one texel to
    // one pixel and stays sharp. At ratio 1.5, x 10.5 is pixel 15.75, rounded to 16 and stored as
    // 10.667.
    quad({std::round(x * ratio_) / ratio_, std::round(y * ratio_) / ratio_, w, h}, color, color, 0.0f, t, {0, 0, 1, 1});
}

// The image is recorded before the label, so a button's caption lies over its background. An
// object without a Button is neither pressed nor disabled.
void UiRenderer::drawNode(const UiNode& node) {
    const SceneObject& o = *node.object;
    const Button* button = o.get<Button>();
    const bool pressed = button && button->pressed();
    const bool disabled = button && !button->interactable();
    const Vec4 rect = pressed ? shrunk(node.rect, 0.05f) : node.rect;
    turn_ = screenTurn(o);
    if (const Image* img = o.get<Image>(); img && img->enabled()) {
        Vec4 color = img->color;
        if (pressed) color = darker(color, 0.78f);
        if (disabled) color = Vec4(darker(color, 0.6f).r, darker(color, 0.6f).g, darker(color, 0.6f).b, color.a * 0.8f);
        const TextureRef tex = img->texture.empty() ? TextureRef{} : textures_.get(img->texture);
        // A camera's picture is drawn in the shape it is shown at.
        if (tex.live && node.rect.w > 0.0f) textures_.showTargetAt(img->texture, node.rect.z / node.rect.w);
        image(rect, color, img->cornerRadius * node.scale, tex);
    }
    if (const Label* label = o.get<Label>(); label && label->enabled()) {
        Vec4 color = label->color;
        if (disabled) color.a *= 0.6f;
        // The font shrinks by the same 5% as the pressed rectangle, so caption and background move
        // together.
        text(label->text(), rect, label->fontSize * node.scale * (pressed ? 0.95f : 1.0f), color, alignNamed(label->align), label->bold);
    }
    // Banners and ads recorded later must not inherit this object's turn.
    turn_ = 0.0f;
}

void UiRenderer::drawLayout(const UiLayout& layout) {
    for (const UiNode& node : layout.nodes()) drawNode(node);
}

// The corner indexes kHouseAds unchecked, so it must be a valid entry. The offsets are multiples
// of s, and the shadow comes first to lie beneath the panel.
void UiRenderer::drawBanner(const Vec4& r, int corner, float s) {
    const HouseAd& ad = kHouseAds[static_cast<std::size_t>(corner)];
    fill({r.x + 2 * s, r.y + 3 * s, r.z, r.w}, Vec4(0, 0, 0, 0.25f), 8 * s);
    fill(r, ad.top, ad.bottom, 8 * s);
    // Game icon: a rounded tile with a car-ish silhouette.
    const Vec4 icon{r.x + 6 * s, r.y + 6 * s, r.w - 12 * s, r.w - 12 * s};
    fill(icon, Vec4(1, 1, 1, 0.95f), Vec4(0.88f, 0.9f, 0.95f, 0.95f), 7 * s);
    fill({icon.x + icon.z * 0.18f, icon.y + icon.w * 0.42f, icon.z * 0.64f, icon.w * 0.28f}, ad.bottom, 4 * s);
    fill({icon.x + icon.z * 0.3f, icon.y + icon.w * 0.26f, icon.z * 0.4f, icon.w * 0.22f}, ad.top, 4 * s);
    const float textX = icon.x + icon.z + 8 * s;
    // The width stops short of the button: with s = 1 and a 320 x 50 banner, textX is 52 in from
    // the left, the text is 198 wide and ends at 250, and the button starts at 254.
    text(ad.title, {textX, r.y + 5 * s, r.z - (textX - r.x) - 70 * s, 22 * s}, 16 * s, kWhite, TextAlign::Left, true);
    text(ad.tagline, {textX, r.y + 25 * s, r.z - (textX - r.x) - 70 * s, 18 * s}, 12 * s, Vec4(1, 1, 1, 0.85f), TextAlign::Left, false);
    const Vec4 cta{r.x + r.z - 66 * s, r.y + 12 * s, 58 * s, 26 * s};
    fill(cta, kWhite, 13 * s);
    text("PLAY", cta, 13 * s, ad.bottom, TextAlign::Center, true);
    const Vec4 badge{r.x + r.z - 22 * s, r.y + 2 * s, 20 * s, 11 * s};
    fill(badge, kBadge, 3 * s);
    text("AD", badge, 8 * s, kInk, TextAlign::Center, true);
}

// Banners come first, so a full-screen ad's dark veil covers them.
void UiRenderer::drawAds(const AdScreen& ads) {
    const float s = ads.scale;
    for (std::size_t i = 0; i < 4; ++i)
        if (ads.banners[i]) drawBanner(ads.bannerRects[i], static_cast<int>(i), s);
    if (ads.fullScreen == FullScreenAd::None) return;
    // Undoes the ratio to get the window's size in UI units, which fill expects.
    const Vec2 screen = drawable_ / ratio_;
    fill({0, 0, screen.x, screen.y}, Vec4(0.02f, 0.03f, 0.06f, 0.92f), 0.0f);
    const Vec4 card{screen.x * 0.5f - 420 * s, screen.y * 0.5f - 250 * s, 840 * s, 500 * s};
    if (ads.fullScreen == FullScreenAd::Interstitial) {
        const HouseAd& ad = kHouseAds[kInterstitialAd];
        fill(card, ad.top, ad.bottom, 28 * s);
        text(ad.title, {card.x, card.y + 90 * s, card.z, 80 * s}, 64 * s, kWhite, TextAlign::Center, true);
        text(ad.tagline, {card.x, card.y + 180 * s, card.z, 40 * s}, 28 * s, Vec4(1, 1, 1, 0.9f), TextAlign::Center, false);
        text("Free to play - over 200 levels", {card.x, card.y + 230 * s, card.z, 36 * s}, 22 * s, Vec4(1, 1, 1, 0.75f), TextAlign::Center, false);
        const Vec4& install = ads.installRect;
        fill(install, kWhite, 40 * s);
        text("INSTALL", install, 32 * s, ad.bottom, TextAlign::Center, true);
        fill({card.x + 20 * s, card.y + 20 * s, 44 * s, 24 * s}, kBadge, 6 * s);
        text("AD", {card.x + 20 * s, card.y + 20 * s, 44 * s, 24 * s}, 15 * s, kInk, TextAlign::Center, true);
        const Vec4& b = ads.buttonRect;
        if (ads.buttonVisible) {
            fill(b, Vec4(1, 1, 1, 0.95f), b.z * 0.5f);
            text("X", b, 30 * s, kInk, TextAlign::Center, true);
        } else {
            fill(b, Vec4(1, 1, 1, 0.18f), b.z * 0.5f);
            // Rounded up, so 2.3 seconds to go shows 3; the floor of 1 keeps a 0 from appearing
            // while the button is still hidden.
            const int left = static_cast<int>(std::ceil(AdOverlay::kCloseDelay - ads.secondsShown));
            text(std::to_string(std::max(left, 1)), b, 26 * s, Vec4(1, 1, 1, 0.8f), TextAlign::Center, true);
        }
        return;
    }
    const HouseAd& ad = kHouseAds[kRewardedAd];
    fill(card, ad.top, ad.bottom, 28 * s);
    text("Rewarded video", {card.x, card.y + 40 * s, card.z, 40 * s}, 24 * s, Vec4(1, 1, 1, 0.8f), TextAlign::Center, false);
    text(ad.title, {card.x, card.y + 110 * s, card.z, 80 * s}, 64 * s, kWhite, TextAlign::Center, true);
    text(ad.tagline, {card.x, card.y + 200 * s, card.z, 40 * s}, 28 * s, Vec4(1, 1, 1, 0.9f), TextAlign::Center, false);
    const int left = static_cast<int>(std::ceil(ads.secondsLeft));
    text("Reward in " + std::to_string(left) + " s", {card.x, card.y + 300 * s, card.z, 50 * s}, 34 * s, kBadge,
         TextAlign::Center, true);
    const Vec4 bar{card.x + 80 * s, card.y + 400 * s, card.z - 160 * s, 16 * s};
    fill(bar, Vec4(1, 1, 1, 0.25f), 8 * s);
    // The share already watched: with a quarter of the length left it is 0.75, filling 510 of the
    // bar's 680 units at s = 1. The clamp holds it within the bar if the time left falls outside
    // the length.
    const float done = std::clamp(1.0f - ads.secondsLeft / AdOverlay::kRewardedLength, 0.0f, 1.0f);
    // Never narrower than it is high, so at the start the filled part is a round dot instead of a
    // sliver thinner than its own corners.
    fill({bar.x, bar.y, std::max(bar.z * done, bar.w), bar.w}, kBadge, 8 * s);
    if (ads.buttonVisible) {
        fill(ads.buttonRect, Vec4(0, 0, 0, 0.55f), ads.buttonRect.w * 0.5f);
        text("Skip  >>", ads.buttonRect, 26 * s, kWhite, TextAlign::Center, true);
    }
}

}  // namespace cs
