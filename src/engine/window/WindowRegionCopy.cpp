#include "engine/window/WindowRegionCopy.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <string_view>

namespace cs {

namespace {

using ExtensionsFunction = const char* (*)(Display* display, int screen);
using CopyFunction = void (*)(Display* display, Window drawable, int x, int y, int width, int height);

bool listed(const char* extensions, std::string_view name) {
    for (std::string_view rest = extensions ? extensions : ""; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

}  // namespace

WindowRegionCopy::WindowRegionCopy(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // A GL lookup by name answers for names the driver lacks as well: the
    // display's list of extensions says whether the copy is really there.
    const auto extensions = reinterpret_cast<ExtensionsFunction>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    Display* display = info.info.x11.display;
    if (!extensions || !listed(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return;
    copy_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    display_ = display;
    drawable_ = info.info.x11.window;
}

void WindowRegionCopy::present(const std::vector<PixelRect>& parts) const {
    // The copy flushes what was drawn before it.
    const auto copy = reinterpret_cast<CopyFunction>(copy_);
    for (const PixelRect& part : parts)
        if (!part.empty()) copy(static_cast<Display*>(display_), drawable_, part.x, part.y, part.width, part.height);
}

}  // namespace cs
