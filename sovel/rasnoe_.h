// Small text services of the tutor.
#pragma once

// Pads or cuts the text a to N - 1 characters (it ends at its terminator or
// newline); a must have room for N characters.
void Dob_do_N(char* a, int N);

// The value 0-15 of a hexadecimal digit "0"-"9", "A"-"F"; anything else shows
// a message, waits for a key and gives 0.
int Preob_16_10_(char ccc);
