// The text console, keyboard and timing, with the operations of the console unit and of the run
// time's console input and output. Text is code page 866 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "boundary/pc/runtime.h"

namespace pc {

void ClrScr();
void GotoXY(int column, int row);  // counted from 1
void TextColor(uint8_t colour);    // foreground only

// Write and WriteLn (WriteLn ends the line with CR LF).
void Write(const std::string& cp866);
void WriteLn();
void WriteLn(const std::string& cp866);

// Reading from the console, under the input/output check (runtime.h): a failure ends the
// program with checking on; with it off it waits for IOResult.
bool ReadInt32(int32_t& value);  // Read of a whole number; false when it failed (checking off)
bool ReadReal(double& value);    // Read of a real
bool ReadChar(char& c);          // Read of a character: the line end gives CR
void ReadLn();                   // drops the rest of the line; with an empty buffer waits for Enter
bool ReadLnReal(double& value);  // ReadLn(v): the value, then the rest of the line dropped

uint8_t ReadKey();  // waits for a key, no echo; two-part codes: 0, then scan code
bool KeyPressed();  // whether a key waits; it is not taken
void Delay(uint32_t ms);

// What the machine holds of the console.
struct ConsoleState {
    uint8_t attr = 0x07;
    std::string line;  // the typed line with its CR LF, as input reads it
    size_t pos = 0;
    int pendingScan = -1;  // second part of a two-part key, for the next ReadKey
};

}  // namespace pc
