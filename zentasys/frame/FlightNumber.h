// A number stored into the module's section of a flight file.
#pragma once

class CProfileFile;

// Writes `value` as `key` of the module's section ("%f", as FormatFixed). A
// value that is not finite would read back as 0 (and as a key that is not a
// number): it is not written, the key keeps what the file holds (or stays
// absent, and a restore keeps the variable as it is), and the module's log
// names the key, the value and the flight. False when nothing was written.
bool WriteFlightNumber(CProfileFile* flight, const char* key, double value);
