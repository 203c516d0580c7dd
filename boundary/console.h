// The text console, keyboard and timing, with the operations of the console unit and of the run
// time's console input and output. Text is code page 866 bytes.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

void ClrScr();
void GotoXY(int column, int row);   // counted from 1
void TextColor(uint8_t colour);      // foreground only

// Write and WriteLn (WriteLn ends the line with CR LF).
void Write(const std::string& cp866);
void Write(char c);
void Write(int64_t value, int width = 0);
void Write(double value, int width, int decimals);   // fixed notation
void WriteLn();
void WriteLn(const std::string& cp866);

// Reading from the console under the input/output check: with checking on a failure ends the
// program with the run-time error report; with it off the error waits for IOResult, and until it
// is taken every console input operation does nothing.
void SetIoChecking(bool on);         // the run time's input/output check; on at start
uint16_t IOResult();                 // takes and clears the pending result (files too)

bool ReadInt32(int32_t& value);      // Read of a whole number; false when it failed (checking off)
bool ReadReal(double& value);        // Read of a real
bool ReadChar(char& c);              // Read of a character: the line end gives CR
void ReadLn();                       // drops the rest of the line; with an empty buffer waits for Enter
bool ReadLnInt32(int32_t& value);    // ReadLn(v): the value, then the rest of the line dropped
bool ReadLnReal(double& value);

uint8_t ReadKey();                   // waits for a key, no echo; two-part codes: 0, then scan code
bool KeyPressed();                   // whether a key waits; it is not taken
void Delay(uint32_t ms);

}  // namespace pc
