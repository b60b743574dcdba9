// The screens of extremap: menu bar and pop-ups, level picture and run,
// parameter panel, results. Colours and positions are pixels of the 640 x 480
// graphics screen.
#pragma once

// main.cpp / menu.cpp: bars, buttons, pop-ups and switches.
void set(int x, int y);
void elmen(int x, int y, int z, int k, const char* str, int st);
void dromen(int x, int st);
void f1(int _nf);
void fmn();
void f6();
void par();

// plot.cpp: the level picture and the run.
void f5();
int f7();
// A blue box of up to three lines over the plot and the result table, until a key.
void message(const char* line1, const char* line2, const char* line3);

// panel.cpp: parameters and value entry.
void start(int x);
void inter(int x, int y, int stat);
int gprintf(int* xloc, int* yloc, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void set_s();
// A key read with getch as one character: an extended key is its 0 alone.
int read_char();

// results.cpp: result row, step multipliers and the file.
void result_row();
void detalfa();
void save();

// Drawing helpers shared by the screens.
#include <vector>

// Text in a colour: set(colour, 7), then the text with its top left at (x, y).
void put_text(int colour, int x, int y, const char* s);
void fill_colour(int colour);   // solid fill for bar and floodfill
void thick();                   // lines 3 pixels wide
void thin();                    // lines 1 pixel wide

// The pixels of a rectangle, saved when a pop-up opens and put back when it closes.
class saved_area {
public:
    saved_area(int left, int top, int right, int bottom);
    void restore() const;

private:
    int left_, top_;
    std::vector<unsigned char> pixels_;
};
