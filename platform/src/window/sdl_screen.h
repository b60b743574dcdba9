// An SDL2 window that shows the model's screen: the text screen at 640 x 400
// (8 x 16 font for 25 rows, 8 x 8 for 50) or the graphics screen at 640 x 480,
// scaled by a whole factor, with keys turned into keyboard codes. Used by the
// window presenter, and by the terminal presenter for the graphics screen.
//
// The colours are the palette in force (the graphics screen's, or the
// standard one for text), so a screenshot scaled back equals the dump's PNG.
// No text cursor is drawn, for the same reason.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/model.h"

namespace pc::detail {

class SdlScreen {
public:
    // Opens the window (hidden until the first show); nullptr with `error`
    // set (a hint on how to get a display included) when no display can be
    // reached. SDL's offscreen and dummy video drivers count as no display
    // unless SDL_VIDEODRIVER asks for them. The scale is the largest at which
    // the 640 x 480 screen and a title bar fit the desktop, or PC_SCALE (1 to
    // 16) when it is set and no larger; an invalid PC_SCALE is an error.
    // SDL itself lives in a module loaded at the first open, so a program that
    // never opens a window never loads it.
    static std::unique_ptr<SdlScreen> open(std::string& error);
    virtual ~SdlScreen() = default;   // closes the window

    // Draws the graphics screen when it is open, else the text screen; only
    // when something changed since the last call. The window takes the
    // screen's size times the scale, and appears at the first call.
    virtual void show(const Model& model) = 0;

    // Takes the window's pending events, waiting up to `timeout_ms` for one
    // (-1 forever, 0 not at all); appends the keys typed. Returns false once
    // the window has been closed by the user (and from then on).
    virtual bool pump(std::vector<KeyCode>& keys, int timeout_ms) = 0;

    // A file descriptor that becomes readable when the window has events
    // (the display connection), or -1 when there is none to wait on. The
    // connection may read events ahead while it draws: call pump(keys, 0)
    // after show() and before waiting on this descriptor.
    virtual int event_fd() const = 0;

    // What to tell the user when PC_SCALE was larger than the desktop allows
    // and was cut; empty otherwise.
    virtual const std::string& scale_notice() const = 0;

    SdlScreen() = default;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;
};

// The window itself, defined in the SDL module: what open() calls.
extern "C" SdlScreen* pc_sdl_open_screen(std::string& error);

}  // namespace pc::detail
