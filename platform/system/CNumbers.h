#pragma once
// Number text read by the C library's conversions in the C locale, whatever
// locale the user runs (a decimal comma never changes what a file says).
// Same contracts as strtod, strtof and strtol: leading blanks skipped, one
// optional sign, decimal or "0x" hexadecimal, "inf"/"nan"; end (when not
// null) receives the first byte not used, or text itself when nothing was read.

namespace platform {

double CStrtod(const char* text, char** end);
float CStrtof(const char* text, char** end);
long CStrtol(const char* text, char** end, int base);

}
