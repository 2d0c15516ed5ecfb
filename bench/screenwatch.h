// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Whether a window's text shows in an area of the X server's screen, which is black where no
// window paints.
namespace ScreenWatch {

// A title's stroke: anti-aliased edges are darker, so a few dozen pixels tell text from noise.
constexpr int TextPixels = 20;
constexpr unsigned long Bright = 0xC0;

// The text-bright pixels in the area of the root window; -1 when it cannot be read.
inline int brightPixels(Display *display, int x, int y, int width, int height)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int count = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            if ((pixel >> 16 & 0xFF) >= Bright && (pixel >> 8 & 0xFF) >= Bright
                && (pixel & 0xFF) >= Bright)
                ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

} // namespace ScreenWatch
