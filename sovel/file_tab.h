// FILE_TAB: labelled tables in text files. Every fixed text of the tutor
// (greeting, help pages, farewell, messages) is a table of the data file,
// drawn over the screen at the place and in the colours its header and end
// line give. The data file is opened, searched and closed anew for each table.
#pragma once

#include <cstdint>
#include <cstdio>

// The receiver of F_Tabl_, kept open between calls, and its name.
extern std::FILE* F_PRIEMNIK;
extern char Kluch[13];   // "НАЧ.ИМЯ_.???" while no receiver is open

// Opens the file s with R ('r' read and update, 'w' create or empty for
// update) in text mode: reads give a CR LF line end as one "\n". 'r' falls
// back to read-only when the file can't be opened for update; a folder can't
// be opened. Returns nullptr on failure, without a word.
std::FILE* Open_text(const char* s, char R);

// Open_text, and on failure the message "Не могу открыть файл" with the path,
// a signal and a key; then the end of the program (status 0) when Err is 0,
// otherwise END = 0 and nullptr. On success END = 1.
std::FILE* Open_file(const char* s, char R, std::int16_t Err);

// Draws the table Tabl of the file Fail over the screen and leaves it there.
// Returns the save level after its own restore.
int W_Tabl_(const char* Tabl, const char* Fail);

// Shows the table as a message with the signal Powt x temp; holds it dlit
// DELAY units and puts the screen back (returns 0), or with G == 'g' waits
// for a key instead (returns the key).
int Soob_W_Tabl_(const char* Tabl, const char* File, std::int16_t Powt, std::int16_t temp,
                 std::int16_t dlit, char G);

// Appends the body of the table Tabl of Fail_Per to the receiver Fail_Pri,
// opening it (and closing the previous one) when the name changes.
// c is the caller's line buffer of at least 80 bytes.
void F_Tabl_(const char* Fail_Pri, const char* Fail_Per, const char* Tabl, char* c);

// Stores in sts (at least 80 bytes) the line after the first line of
// Name_Otkuda whose first 8 characters equal Metka.
void Str_FORM(const char* Metka, const char* Name_Otkuda, char* sts);
