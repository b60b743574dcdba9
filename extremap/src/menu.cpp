// Menu bar, function list, Parameters submenu and the two switches.
#include <pc/console.h>
#include <pc/graphics.h>

#include "screen.h"
#include "search.h"

using namespace pc;

namespace {

struct button {
    int left, right;
    const char* startup;   // caption of the screen build
    const char* redraw;    // caption of every later redraw
};

constexpr int kButtonTop = 3;
constexpr int kButtonBottom = 23;
constexpr button kButtons[7] = {
    {3, 92, "F1 Функция", "F1 Funkziy"},
    {96, 177, "Параметры", "Parametri"},
    {181, 254, "F5 линии", "F5 Linii"},
    {258, 371, "F6 траектория", "F6 traektoriy"},
    {375, 463, "F7 Таблица", "F7 Tabliza"},
    {467, 547, "F8 запись", "F8 Zapis"},
    {551, 635, "F10 Exit", "F10 Exit"},
};

void draw_button(int n, bool startup, int st) {
    const button& b = kButtons[n - 1];
    elmen(b.left, kButtonTop, b.right, kButtonBottom, startup ? b.startup : b.redraw, st);
}

// A bar that is already painted stays as it is, with the buttons on it: the
// fill takes pixels of its own colour as filled.
void repaint(int x, int y, int colour, int border) {
    fill_colour(colour);
    floodfill(x, y, border);
}

void bars() {
    set(15, 7);
    // Each line is drawn before its fill because its colour, 15, is the border at which the fill
    // stops.
    line(0, 27, 640, 27);
    repaint(1, 1, 1, 15);
    line(0, 455, 640, 455);
    repaint(100, 460, 1, 15);
}

// Besides drawing the first screen this changes state: start(10) gives the parameters their
// initial values, and f6 flips nf6 while it writes its caption.
void screen_build() {
    for (int n = 1; n <= 6; ++n) draw_button(n, true, 0);

    fill_colour(2);
    bar(290, 180, 620, 220);
    bar(290, 230, 620, 265);

    set(14, 7);
    thick();
    line(340, 180, 340, 220);
    line(290, 197, 620, 197);
    line(430, 180, 430, 220);
    line(520, 180, 520, 220);
    rectangle(22, 37, 273, 83);
    rectangle(22, 97, 273, 133);
    rectangle(290, 180, 620, 220);
    rectangle(290, 230, 620, 265);
    rectangle(22, 147, 273, 183);

    // Colour 2 becomes black and is the background of the boxes filled below. Later code relies on
    // this: a caption drawn again in colour 2 disappears. The frames in colour 14 must already
    // stand, since they bound the three fills.
    setrgbpalette(2, 0, 0, 0);
    thin();
    fill_colour(2);
    floodfill(45, 45, 14);
    floodfill(45, 160, 14);
    floodfill(45, 120, 14);

    set(2, 7);
    rectangle(20, 95, 275, 135);
    rectangle(20, 145, 275, 185);
    rectangle(288, 228, 622, 267);
    rectangle(288, 178, 622, 222);
    rectangle(20, 35, 275, 85);

    // The function box shows this one caption; the panel draws none of its own.
    set(14, 2);
    outtextxy(69, 44, "Vibrannay funcziy:");
    outtextxy(300, 186, "i");
    outtextxy(300, 236, "alfa Max");
    outtextxy(300, 249, "alfa Optimalnoe");
    outtextxy(360, 186, "x1_i");
    outtextxy(450, 186, "x2_i");
    outtextxy(550, 186, "f_i");
    outtextxy(69, 104, "Poisk exstremuma:");
    outtextxy(52, 154, "Postroenie traektorii:");
    outtextxy(100, 117, "MINIMUMA");

    dat.flg = 1;
    f5();
    put_text(15, 15, 465, "Pomosh:");
    start(10);
    put_text(15, 29, 60, func_label(1));
    f6();
    draw_button(7, true, 0);
}

// Function list rows.
constexpr int kRowY[5] = {0, 40, 56, 72, 88};

// Both row states draw the label at the same two positions, so either one paints over the other.
// They differ in colours and in which copy is drawn last and lies on top.
void row_normal(int k) {
    put_text(8, 31, kRowY[k] + 1, func_label(k));
    put_text(10, 29, kRowY[k], func_label(k));
}

void row_selected(int k) {
    put_text(15, 29, kRowY[k], func_label(k));
    put_text(10, 31, kRowY[k] + 1, func_label(k));
}

void choose_function(int r) {
    nfunc = r;
    // The three other labels are drawn in the background colour, which removes the old one without
    // having to know which it was. The new label comes last, or the erasing would cut into it: r =
    // 3 blanks 1, 2 and 4, then writes 3.
    for (int k = 1; k <= 4; ++k)
        if (k != r) put_text(2, 29, 60, func_label(k));
    put_text(14, 29, 60, func_label(r));
    if (dat.flg == 1) {
        f5();
        f5();
    }
}

// Parameters submenu items.
struct item {
    const char* label;
    int y;
};
// Entry 0 is a placeholder, so that item numbers 1..4 index the table directly.
constexpr item kItems[5] = {
    {nullptr, 0},
    {"Nach. znacheniy     F2", 42},
    {"Zadanie E,alfa,h  F3", 57},
    {"Poisk max,min     F4", 72},
    {"Zadanie shaga s.", 87},
};

void item_raised(int n) {
    put_text(2, 116, kItems[n].y, kItems[n].label);
    put_text(11, 113, kItems[n].y - 2, kItems[n].label);
}

// Colour 1 is the submenu's background, so the first call wipes the raised copy and leaves the
// label only at its lower position. item_raised brings the upper copy back.
void item_pressed(int n) {
    put_text(1, 113, kItems[n].y - 2, kItems[n].label);
    put_text(11, 116, kItems[n].y, kItems[n].label);
}

void item_action(int n) {
    switch (n) {
    case 1: start(2); break;
    case 2: start(3); break;
    case 3: fmn(); break;
    default: set_s(); break;
    }
}

// Codes as bioskey(0) returns them, scan code in the high byte and character in the low one: Enter
// is 0x1C with 0x0D, and the arrows have no character, so their low byte is 0.
constexpr int kUp = 0x4800;
constexpr int kDown = 0x5000;
constexpr int kEnter = 0x1C0D;
constexpr int kEsc = 0x011B;

// The row or item above (-1) or below (+1), wrapping within 1..4.
int moved(int n, int by) { return (n + by + 3) % 4 + 1; }

}  // namespace

void set(int x, int y) {
    setcolor(x);
    setbkcolor(y);
}

// The face inside the frame is painted whole: a fill from a pixel that
// already has the face colour would paint nothing and leave the caption of
// the last drawing under the new one.
void elmen(int x, int y, int z, int k, const char* str, int st) {
    set(24, 7);
    rectangle(x, y, z, k);
    fill_colour(7);
    bar(x + 1, y + 1, z - 1, k - 1);
    set(15, 7);
    // Light left and top edges make the button look raised; light bottom and right edges, with the
    // caption 2 pixels further in, make it look pressed.
    if (st == 0) {
        line(x, y, x, k);
        line(x, y, z, y);
        put_text(24, x + 7, y + 7, str);
        put_text(11, x + 5, y + 5, str);
    } else {
        line(x, k, z, k);
        line(z, y, z, k);
        put_text(11, x + 7, y + 7, str);
    }
}

// Any x repaints the two bars. 1..7 then draws that button in state st, while 10 builds the whole
// screen and so resets the search parameters.
void dromen(int x, int st) {
    bars();
    if (x >= 1 && x <= 7) draw_button(x, false, st);
    if (x == 10) screen_build();
}

void f1(int _nf) {
    // Must come before any drawing here, because it takes the pixels that both exits put back.
    saved_area under(25, 35, 275, 100);
    fill_colour(15);
    bar(25, 35, 275, 100);
    setrgbpalette(2, 0, 0, 0);
    set(2, 7);
    rectangle(26, 36, 274, 99);
    for (int y : {52, 68, 84}) line(26, y, 274, y);
    for (int k = 1; k <= 4; ++k) row_normal(k);
    int row = _nf;
    row_selected(row);
    for (;;) {
        const int key = bioskey(0);
        if (key == kUp || key == kDown) {
            row_normal(row);
            // Up from row 1 gives (1 - 1 + 3) % 4 + 1 = 4.
            row = moved(row, key == kUp ? -1 : 1);
            row_selected(row);
        } else if (key == kEsc) {
            under.restore();
            return;
        } else if (key == kEnter) {
            // Restored before the choice is carried out: the new label goes to (29, 60), inside
            // the saved rectangle, and a later restore would wipe it.
            under.restore();
            choose_function(row);
            return;
        }
    }
}

void fmn() {
    const char* now = dat.fmn == 0 ? "MINIMUMA" : "MAXIMUMA";
    const char* next = dat.fmn == 0 ? "MAXIMUMA" : "MINIMUMA";
    // Erases the current caption by drawing it in the box's background colour, then writes the
    // other one. Both texts are picked before dat.fmn flips, 0 meaning minimum.
    put_text(2, 100, 117, now);
    put_text(14, 100, 117, next);
    dat.fmn = !dat.fmn;
}

void f6() {
    const char* now = nf6 == 1 ? "Drugim zvetom" : "V chistoy oblasti";
    const char* next = nf6 == 1 ? "V chistoy oblasti" : "Drugim zvetom";
    put_text(2, 65, 167, now);
    put_text(14, 65, 167, next);
    nf6 = nf6 == 1 ? 2 : 1;
}

// The saved rectangle reaches to x = 291, where the label of item 1 ends,
// past the submenu's frame at 287.
void par() {
    saved_area under(96, 30, 291, 106);
    set(1, 7);
    thick();
    // This frame has the fill's own colour and is its border, so it has to be drawn before the
    // floodfill.
    rectangle(97, 32, 286, 105);
    thin();
    set(2, 7);
    rectangle(96, 30, 287, 106);
    set(15, 7);
    line(96, 30, 287, 30);
    line(96, 30, 96, 106);
    fill_colour(1);
    floodfill(100, 40, 1);
    for (int n = 2; n <= 4; ++n) item_raised(n);
    put_text(11, 116, kItems[1].y, kItems[1].label);
    int selected = 1;
    for (;;) {
        const int key = bioskey(0);
        if (key == kUp || key == kDown) {
            item_raised(selected);
            selected = moved(selected, key == kUp ? -1 : 1);
            item_pressed(selected);
        } else if (key == kEnter) {
            item_action(selected);
            // The submenu stays visible while the action runs. Restoring afterwards is harmless
            // here, as the actions draw outside the saved rectangle: the value cells lie to its
            // right, the fmn caption and the step box below it.
            under.restore();
            return;
        } else if (key == kEsc) {
            under.restore();
            return;
        }
    }
}

void put_text(int colour, int x, int y, const char* s) {
    set(colour, 7);
    outtextxy(x, y, s);
}

void fill_colour(int colour) { setfillstyle(SOLID_FILL, colour); }
void thick() { setlinestyle(SOLID_LINE, 0, THICK_WIDTH); }
void thin() { setlinestyle(SOLID_LINE, 0, 0); }

saved_area::saved_area(int left, int top, int right, int bottom)
    : left_(left), top_(top), pixels_(imagesize(left, top, right, bottom)) {
    getimage(left, top, right, bottom, pixels_.data());
}

// COPY_PUT overwrites whatever was drawn over the area. Each way out of f1, par and set_s makes
// this call itself.
void saved_area::restore() const { putimage(left_, top_, pixels_.data(), COPY_PUT); }
