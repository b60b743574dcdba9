// Reading the number typed into a value cell.
#pragma once

// The longest prefix of `text`, after leading blanks, that reads as a decimal
// number with optional sign, fraction and exponent; 0 when there is none.
// Only decimal digits count: no "inf", "nan" or hexadecimal forms.
double decimal_prefix(const char* text);

// The typed text as a float to store: false when it reads as 0 (also an empty
// or unreadable text) or does not fit a float, and the variable keeps its value.
bool entry_value(const char* text, float* value);
