// The parameter panel, the value cell editor, the surface-step box and gprintf.
#include <pc/console.h>
#include <pc/graphics.h>

#include <cstdarg>
#include <cstdio>

#include "entry.h"
#include "screen.h"
#include "search.h"

using namespace pc;

namespace {

constexpr int kValueX = 525;

struct panel_row {
    int y;
    const char* caption;   // nullptr: none
    const char* symbol;
    const char* value;     // the initial value text
    int value_y;
};

constexpr panel_row kRows[] = {
    {43, "Tochnost", "E", "0.001", 43},
    {55, "Shag spuska", "alfa", "0.02", 55},
    {67, "Shag discretizazii", "h", "0.1", 67},
    {79, "Nachalnoe znachenie", "x1_0", "11", 79},
    {91, "Nachalnoe znachenie", "x2_0", "5", 91},
    {103, "Granizi poiska", "x1_{min}", "-15", 103},
    {115, nullptr, "x1_{max}", "15", 115},
    {127, nullptr, "x2_{min}", "-15", 127},
    {139, nullptr, "x2_{max}", "15", 138},
};

// The variable that entry code `stat` sets.
float* variable(int stat) {
    switch (stat) {
    case 1: return &fst.x;
    case 2: return &fst.y;
    case 3: return &min.x;
    case 4: return &max.x;
    case 5: return &min.y;
    case 6: return &max.y;
    case 7: return &dat.e;
    case 8: return &dat.h;
    case 9: return &dat.step;
    default: return &dat.alfa;
    }
}

// Characters of the 8-pixel font that a value cell holds: 90 pixels here, and
// the width of the surface-step box's right column.
constexpr int kCellChars = 11;

// The "%f" text of a value as a cell shows it. A text that would run past the
// cell loses decimals, and when even the whole part does not fit the value is
// written with an exponent, so that the cell never shows a wrong magnitude and
// never draws outside itself.
struct number_text {
    char s[64];   // large enough for "%f" of any float
    explicit number_text(float v) {
        const double d = v;
        for (int decimals = 6; decimals >= 0; --decimals)
            if (std::snprintf(s, sizeof s, "%.*f", decimals, d) <= kCellChars) return;
        for (int digits = 4; digits >= 0; --digits)
            if (std::snprintf(s, sizeof s, "%.*e", digits, d) <= kCellChars) return;
    }
};

void clear_cell(int x, int y) {
    for (int px = x; px <= x + 89; ++px)
        for (int py = y; py <= y + 9; ++py) putpixel(px, py, 2);
}

void draw_panel() {
    set(14, 7);
    thick();
    rectangle(287, 37, 623, 156);
    line(440, 37, 440, 156);
    line(516, 37, 516, 156);
    thin();

    setrgbpalette(2, 0, 0, 0);
    set(2, 7);
    rectangle(285, 35, 625, 158);
    fill_colour(2);
    floodfill(300, 45, 14);
    floodfill(550, 45, 14);
    floodfill(450, 45, 14);

    set(14, 7);
    for (const panel_row& r : kRows) {
        if (r.caption) outtextxy(292, r.y, r.caption);
        outtextxy(447, r.y, r.symbol);
        outtextxy(kValueX, r.value_y, r.value);
    }
}

void initial_values() {
    min = vect(-15, -15);
    max = vect(15, 15);
    dat.h = 0.1f;
    fst = vect(11, 5);
    dat.e = 0.001f;
    dat.alfa = 0.02f;
}

struct field {
    int y;
    int stat;
};
constexpr field kStartFields[] = {{79, 1}, {91, 2}, {103, 3}, {115, 4}, {127, 5}, {138, 6}};
constexpr field kSearchFields[] = {{43, 7}, {55, 11}, {67, 8}};

template <std::size_t N>
void edit(const field (&fields)[N]) {
    for (const field& f : fields) inter(kValueX, f.y, f.stat);
}

// The two options of the surface-step box, the selected one in red.
void step_options(bool auto_selected) {
    put_text(auto_selected ? 14 : 4, 179, 154, number_text(dat.step).s);
    put_text(auto_selected ? 4 : 14, 179, 167, "AUTO");
}

constexpr int kUp = 0x4800;
constexpr int kDown = 0x5000;
constexpr int kEnter = 0x1C0D;
constexpr int kMaxChars = 9;

}  // namespace

void start(int x) {
    switch (x) {
    case 10:
        draw_panel();
        initial_values();
        break;
    case 2: edit(kStartFields); break;
    case 3: edit(kSearchFields); break;
    default: break;
    }
}

void inter(int x, int y, int stat) {
    clear_cell(x, y);
    set(14, 7);
    char text[kMaxChars + 1];
    int k = 0;
    for (;;) {
        const int c = read_char();
        if (c == '\r' || k == kMaxChars) break;
        text[k] = static_cast<char>(c);
        int xloc = x + 8 * k, yloc = y;
        gprintf(&xloc, &yloc, "%c", c);
        ++k;
    }
    text[k] = '\0';
    float* target = variable(stat);
    if (entry_value(text, target)) return;
    clear_cell(x, y);
    set(14, 7);
    int xloc = x, yloc = y;
    gprintf(&xloc, &yloc, "%s", number_text(*target).s);
}

int gprintf(int* xloc, int* yloc, const char* fmt, ...) {
    char buffer[140];
    std::va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    outtextxy(*xloc, *yloc, buffer);
    *yloc += textheight("H") + 2;
    return n < 0 ? n : n < static_cast<int>(sizeof buffer) ? n : static_cast<int>(sizeof buffer) - 1;
}

void set_s() {
    saved_area under(20, 144, 275, 182);
    fill_colour(2);
    bar(20, 144, 275, 182);
    set(14, 7);
    thick();
    rectangle(22, 146, 273, 180);
    line(150, 146, 150, 180);
    line(173, 146, 173, 180);
    thin();
    put_text(14, 27, 154, "Shag postroeniy");
    put_text(14, 27, 167, "poverxnosti.");
    put_text(14, 159, 161, "S");
    bool auto_selected = dat.step == -1;
    step_options(auto_selected);
    for (;;) {
        const int key = bioskey(0);
        if (key == kUp || key == kDown) {
            auto_selected = !auto_selected;
            step_options(auto_selected);
        } else if (key == kEnter) {
            if (auto_selected) dat.step = -1;
            under.restore();
            return;
        } else if (!auto_selected) {
            // The value replaces the typed text, which may read otherwise ("1e3").
            inter(179, 154, 9);
            clear_cell(179, 154);
            step_options(false);
        }
    }
}

int read_char() {
    const int c = getch();
    if (c == 0) getch();   // the code of the extended key
    return c;
}
