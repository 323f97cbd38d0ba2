// Full screen on an X server without a window manager. SDL asks the window manager to make the
// window full screen; with none running nobody answers, the window keeps its size while SDL
// believes it covers the screen, and the picture is drawn for a screen it does not have. Then the
// window is moved and sized here directly, and put back the same way.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

// Whether an EWMH window manager runs on the window's screen (it would answer SDL's request).
bool HasWindowManager(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &remaining, &data);
    bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

}  // namespace

void PlaceWindowWithoutWindowManager(SDL_Window* window, const SDL_Rect& rect) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    if (HasWindowManager(display)) return;
    XMoveResizeWindow(display, info.info.x11.window, rect.x, rect.y, static_cast<unsigned>(rect.w),
                      static_cast<unsigned>(rect.h));
    XRaiseWindow(display, info.info.x11.window);
    XFlush(display);
}

}  // namespace sdlbk
