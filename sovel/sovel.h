// Unit SOVEL: the tutor's application. Its globals, the start-up, the key
// loop and its actions, the text window's operations and the links.
#pragma once

#include <string>

#include "sovel_cl.h"

// The data file of labelled tables and the parameter file, in the folder the
// tutor runs in.
inline constexpr const char* Sovel_txt = "Sovel.txt";
inline constexpr const char* Sovel_ns_txt = "Sovel_ns.txt";

extern int EY;              // bottom row of the reader: 25, or 45 in the 43/50-line mode
extern int Dlina_Buf;       // text lines in the window: EY - 1
extern int Schag;           // page step in file lines: 20 or 40
extern int XX;              // cursor column when the window is shown: 1
extern int YY;              // bar row; -r asks the next showing to put it on row r
extern int Zweta_Fon_Simv;  // attribute of the window text
inline constexpr int Pont_Fon_Simv = 74;   // attribute of the bar row
extern int Kl_Yes_No;       // loop state (Kl_Yes_No, Regim): (1,0) refill,
extern int Regim;           //   (1,1) show, (0,0) wait for a key
extern int Help_K;          // which help page the next F1 shows

// The five parameters of the parameter file.
extern char Oglawlen[81];   // path of the contents file
extern char Textes[81];     // prefix of a text link's lesson path
extern char Progr_ist[81];  // prefix of a program link's example path
extern char Progr_test[81]; // prefix of the try-out files written
extern char MAIN_test[81];  // name of the rewritten main file under Progr_test

extern Stac St;             // the return stack
extern Sovel LLL;           // the text window

// Shows the message table label of the data file with the signal Powt x temp
// and takes it away after dlit DELAY units.
void Soob(const char* label, int Powt, int temp, int dlit);

// A prefix and a name joined, or an empty path, which opens no file, when
// they don't fit the 80 characters of the path fields: a cut path could name
// another file.
std::string Path_of(const char* prefix, const char* name);

// Entry: the start-up, then the key loop until Alt+F4, then the farewell.
// Returns the program's exit status, 0.
int Rabota();

void Start();
void Init_Param();
void UR(int new_Kl, int new_Reg);
void Cikl_Klaw();           // the key loop; returns after Alles

// Key actions.
void Help_();
void Zwet_SF();
void Ekran_45();
void Ekran_25();
void Alles();

// The text window.
void Zapoln_Buf();
void Ekran_Buf();
int Plus_Buf();
int Minus_Buf();
void Wwerh();
void Wniz();
void Pont();
void Wosst_Ponta();

// Links and the return stack. Podkl_Text's rr: 130 follows the text link in
// LLL.S_File, 141 returns to the top entry of St.
int Podkl_F();
int Podkl_Text(unsigned char rr);
void Wozw_TF();
void Oglawl();
