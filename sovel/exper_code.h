// The action of a program link (unit SOVEL): the example program named by the
// link is written into the test folder with its include files.
#pragma once

#include <cstdio>
#include <string>

// Copies Progr_ist + LLL.S_File to Progr_test + MAIN_test, its quoted
// includes beside it under generated names.
void Exper_Code();

// The byte that stands for the end of the data in the try-out's files.
inline constexpr int End_of_data = 0xFF;

// Reads the next line of the byte stream in into pf, its line end (CR LF,
// LF or CR) kept. Returns 1 when a line with its end was read, 0 at the end
// of the data (the end of the file or a byte 0xFF), pf then holding the text
// gathered after the last line end.
int Read_Str(std::FILE* in, std::string& pf);
