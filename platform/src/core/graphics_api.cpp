// The graphics screen as the programs call it.
#include <cstring>

#include "pc/graphics.h"
#include "runtime.h"

namespace pc {
namespace {

detail::GraphicsState& state() { return detail::enter().graphics; }

// Every drawing operation needs an open screen; without one the program ends.
detail::GraphicsState& drawing() {
    auto& m = detail::enter();
    if (!m.graphics.open) detail::fatal("The graphics screen is not initialised.", 255);
    detail::drawn(m);
    return m.graphics;
}

detail::Raster& raster() { return drawing().raster; }

int error_code = -1;   // nothing opened yet

}  // namespace

void initgraph(int* driver, int* mode, const char*) {
    auto& m = detail::enter();
    auto& g = m.graphics;
    // The text screen stays in its mode and memory underneath, so closegraph
    // finds it as it was.
    if (!g.open) {
        if (!detail::presenter().open_graphics(m)) {
            g.failed = true;
            error_code = -2;
            return;
        }
        g = detail::GraphicsState{};
        g.open = true;
    }
    error_code = 0;
    if (driver) *driver = VGA;
    if (mode) *mode = VGAHI;
    detail::drawn(m);
}

void closegraph() {
    auto& m = detail::enter();
    if (!m.graphics.open) return;
    m.graphics.open = false;
    detail::presenter().close_graphics(m);
    detail::drawn(m);
}

int graphresult() {
    detail::enter();
    const int result = error_code;
    if (error_code != 0) error_code = 0;
    return result;
}

int getmaxx() { return drawing(), detail::kGraphWidth - 1; }
int getmaxy() { return drawing(), detail::kGraphHeight - 1; }
void cleardevice() { raster().clear(0); }

void setcolor(int colour) { drawing().colour = colour & 15; }
int getcolor() { return drawing().colour; }
void setbkcolor(int colour) { drawing().background = colour & 15; }
void setfillstyle(int, int colour) { drawing().fill_colour = colour & 15; }
void setlinestyle(int, unsigned, int thickness) { drawing().thickness = thickness == THICK_WIDTH ? 3 : 1; }

void setrgbpalette(int colour, int red, int green, int blue) {
    auto to8 = [](int v) { return static_cast<std::uint8_t>((v & 63) * 255 / 63); };
    drawing().colours[colour & 15] = {to8(red), to8(green), to8(blue)};
}

void line(int x1, int y1, int x2, int y2) {
    auto& g = drawing();
    g.raster.line(x1, y1, x2, y2, g.colour, g.thickness);
}

void rectangle(int left, int top, int right, int bottom) {
    auto& g = drawing();
    g.raster.rectangle(left, top, right, bottom, g.colour, g.thickness);
}

void circle(int x, int y, int radius) {
    auto& g = drawing();
    g.raster.circle(x, y, radius, g.colour, g.thickness);
}

void bar(int left, int top, int right, int bottom) {
    auto& g = drawing();
    g.raster.bar(left, top, right, bottom, g.fill_colour);
}

void floodfill(int x, int y, int border) {
    auto& g = drawing();
    g.raster.floodfill(x, y, g.fill_colour, border & 15);
}

void putpixel(int x, int y, int colour) { raster().set(x, y, colour & 15); }
unsigned getpixel(int x, int y) { return static_cast<unsigned>(raster().get(x, y)); }
void putpixels(int x, int y, const signed char* colours, int count) { raster().set_row(x, y, colours, count); }

void outtextxy(int x, int y, const char* text) {
    auto& g = drawing();
    g.raster.text(x, y, text, g.colour, detail::font8x8());
}

int textheight(const char*) {
    state();
    return 8;
}

int textwidth(const char* text) {
    state();
    return 8 * static_cast<int>(std::strlen(text));
}

unsigned imagesize(int left, int top, int right, int bottom) {
    state();
    return static_cast<unsigned>(detail::Raster::image_size(left, top, right, bottom));
}

void getimage(int left, int top, int right, int bottom, void* buffer) {
    raster().get_image(left, top, right, bottom, buffer);
}

void putimage(int left, int top, const void* buffer, int op) { raster().put_image(left, top, buffer, op); }

}  // namespace pc
