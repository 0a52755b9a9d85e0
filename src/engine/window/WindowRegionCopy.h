#pragma once
// Puts only some rectangles of the window's back buffer on screen, where
// the window system offers that (Mesa's GLX on X11): a menu whose turntable
// redrew a fifth of the window need not have the display take in all of it.
// The back buffer keeps what it holds, so the next frame can be drawn over
// it as over a swapped one.
#include <SDL.h>

#include <vector>

#include "engine/window/ChangedArea.h"

namespace cs {

class WindowRegionCopy {
public:
    // Looks the copy up for the window, whose GL context must be current.
    explicit WindowRegionCopy(SDL_Window* window);
    bool available() const { return copy_ != nullptr; }
    // Copies the parts (framebuffer pixels, from the bottom left) to the
    // screen, after what was drawn into them.
    void present(const std::vector<PixelRect>& parts) const;

private:
    // The window system's own types stay in the source file.
    void (*copy_)() = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

}  // namespace cs
