// The 640 x 480, 16-colour graphics screen. Colour numbers act modulo 16
// wherever they are used.
#pragma once

namespace pc {

inline constexpr int DETECT = 0;
inline constexpr int VGA = 9;
inline constexpr int VGAHI = 2;
inline constexpr int SOLID_LINE = 0;
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;
inline constexpr int SOLID_FILL = 1;
inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;
inline constexpr int OR_PUT = 2;
inline constexpr int AND_PUT = 3;
inline constexpr int NOT_PUT = 4;

void initgraph(int* driver, int* mode, const char* path);
void closegraph();
int graphresult();                  // 0 when the graphics screen is open
int getmaxx();
int getmaxy();
void cleardevice();

void setcolor(int colour);
int getcolor();
void setbkcolor(int colour);
void setfillstyle(int pattern, int colour);
void setlinestyle(int style, unsigned pattern, int thickness);
void setrgbpalette(int colour, int red, int green, int blue);   // 0 .. 63 each

void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void circle(int x, int y, int radius);
void bar(int left, int top, int right, int bottom);
void floodfill(int x, int y, int border);
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);
// Pixels x .. x + count - 1 of row y set to colours[0 .. count - 1], as that
// many putpixel calls would set them, in one call; a negative colour leaves
// its pixel as it is.
void putpixels(int x, int y, const signed char* colours, int count);

void outtextxy(int x, int y, const char* text);
int textheight(const char* text);
int textwidth(const char* text);

unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* buffer);
void putimage(int left, int top, const void* buffer, int op);

}  // namespace pc
