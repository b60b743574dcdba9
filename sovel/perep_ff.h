// Perep_FF (unit SOVEL_CL): the try-out copy of an example program. The main
// file is written with its quoted include directives rewritten to short
// generated names, and the included files are copied under those names.
#pragma once

class Perep_FF {
public:
    int N_podk;          // directives rewritten so far, at most 10
    char in_str[81];     // path of the source program
    char out_str[81];    // path of the rewritten main file
    char Ni[10][81];     // the names found in the rewritten directives
    char MM[10][10];     // "bbb0." .. "bbb9." with the extension of the matching name

    Perep_FF(const char* ist, const char* test);

    // Writes out_str: in_str with its include directives rewritten.
    void Pogkluch();
    // Copies the included files into the test folder under their new names.
    void Perepis_F_F();
};
