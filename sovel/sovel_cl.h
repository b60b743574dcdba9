// Unit SOVEL_CL: the classes of the tutor. A window line and the window over
// one open lesson file, one return place and the return stack; the try-out's
// Perep_FF comes from perep_ff.h.
#pragma once

#include <cstdio>

#include "perep_ff.h"
#include "rasnoe_.h"

// The bytes that open and close a link in a lesson line.
inline constexpr char Text_marker = 30;      // a link to a lesson file
inline constexpr char Program_marker = 29;   // a link to an example program
inline constexpr char Link_markers[] = {Text_marker, Program_marker, '\0'};

// One window line: the text as shown and the attached "$" line that belongs
// to it. A reset line is 79 full stops and a newline: a row of dots marks
// rows past the end of the file.
class Stroka {
public:
    char s[81];
    char dop_s[81];

    Stroka();
    void Sbros_Stroka();
    // Stores a line read from the file with its newline: a "$" line into
    // dop_s, any other into s, cut to 79 characters and a newline.
    void Zp_Stroka(const char* sc);
    // 1 if s holds a link marker (byte 29 or 30), else 0.
    int St_Podkl() const;
};

// The window over the open lesson file LER: N_nachala file lines before the
// window's first line, End when the last fill met the end of the file, the
// lines, and the name taken from the last link followed.
class Sovel {
public:
    int N_nachala = 0;
    int End = 0;
    Stroka Buf_Ist[44];
    char S_File[81] = {};
    std::FILE* LER = nullptr;
    // The file line the window last filled starts at. A fill adds the "$"
    // lines it passes to N_nachala, for the next page step; the place a link
    // leaves is recorded with this line, so a return shows the same window.
    int N_okna = 0;

    // Opens the file through the file opener (mode letter regim), start line
    // 0, window reset.
    void Init_Sovel(const char* file, char regim);
    void Sbros_Buf();   // resets the first Dlina_Buf lines
    int Zp_Buf();       // fills the window from LER; returns 0
};

// One return place: the lesson file, its start line (-1 in a reset entry,
// -2 in the entry of the file being read) and the bar row.
class Stac_Str {
public:
    char PS[81] = {};
    int NS = -1;
    int S_YY = 25;

    void Init_Stac_Str();   // Oglawlen, -1, EY
};

// The return stack: SS[31] is the file being read, SS[1]..SS[30] the
// recorded places (the latest in SS[30]), SS[0] always a reset entry.
class Stac {
public:
    Stac_Str SS[32];

    Stac() = default;
    // Records the place left (start line NN, bar row YY) and makes str the
    // file being read.
    void Schreibe_Stac(const char* str, int NN);
    // Takes the latest recorded place back to the top.
    void Minus_Stac();
};
