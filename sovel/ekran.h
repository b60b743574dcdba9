// The tutor's screen services: whole-screen copies between slots of the cell
// memory, colouring and clearing of slots, text written straight into the
// cells, a segment highlight with undo, and the colour code chart.
//
// A slot is 4000 bytes of the cell memory (one 80 x 25 screen): slot k starts
// at byte k * 4000, so slots 0 to 7 exist. Slot 0 is the visible screen; in
// the 50-line mode slot 1 is visible too (rows 26-50). Slot 1 is kept for
// direct MVK_ calls; slots 2 to 7 are the save levels of MVK_statik.
#pragma once

// 'Z': copy slot 0 into slot i; 'V': copy slot i into slot 0. Returns 'Y'.
char MVK_(char s, int i);

// 'Z': raise the save level, then MVK_('Z', level); 'V': MVK_('V', level),
// then lower it. Returns the new level (1 at start, the first save is 2).
int MVK_statik(char s);

void CLRSCR_Ekran(int nk);          // slot nk: blanks of attribute 7
void CLRSCR(int f, int s);          // slot 0: blanks of attribute f * 16 + s

// Attribute bytes of the rectangle (column, row from 0; width, height) of
// slot nk set to ZwFon * 16 + ZwSim; characters untouched.
void Pr_Zw(int Wlx, int Wly, int Dlx, int Dly, int ZwSim, int ZwFon, int nk);

// The characters of st into slot 0 from (X, Y) on (from 0), each with
// attribute z; -1 stands for the cursor's column or row. The cursor stays.
void E_(const char* st, int z, int X, int Y);

// Highlights sDl cells of slot 0 from (sX, sY) with a new foreground and/or
// background (-1 keeps it). Old 'W' gives the previous segment back first,
// 'A' only gives it back; Text 't' gives back characters too.
void Wy_Stroki(int sX, int sY, int sDl, int Zw_Simwol, int Zw_Fon, char Old, char Text);

// The colour code chart on slot 0; 'S' waits for a key after it.
void Ekran_Kod_(char a);

// A one-key question on row 1 with the signal (zw times at tempo te); returns
// the digit, 'Y' or 'N' answered. A text starting with '~' asks the default
// question "no comments" instead.
char Cmt_(const char* t, int zw, int te);
