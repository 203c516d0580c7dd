// The run time under every program: how a program ends (Halt, the run-time error report) and
// the input/output check that the files and the console's reads report to.
#pragma once

#include <cstdint>

namespace pc {

// Run-time error numbers.
namespace rte {
constexpr int FileNotFound = 2, PathNotFound = 3, AccessDenied = 5;
constexpr int DiskRead = 100, DiskWrite = 101, NotAssigned = 102, NotOpen = 103;
constexpr int NotOpenForInput = 104, NotOpenForOutput = 105, InvalidNumber = 106;
constexpr int FloatOverflow = 205, InvalidFloat = 207;
}  // namespace rte

// Thrown to end the program; main catches it and returns the code. Destructors on the way out
// close files and give back the window and the key hook.
struct ProgramExit {
    int code;
};

[[noreturn]] void Halt(int code);

// The run-time error report: "Runtime error N at 0000:0000." on the console, then Halt(N).
[[noreturn]] void RuntimeError(int number);

// The input/output check. An operation that fails leaves its result pending; with checking on
// that ends the program with the run-time error report at once, with it off the result waits
// for IOResult, and until it is taken every file and console input operation does nothing.
void SetIoChecking(bool on);  // on at start
uint16_t IOResult();          // takes and clears the pending result

// For the operations under the check: the first failure stays until taken.
void SetIoError(int number);
bool IoErrorPending();
// Raises the run-time error report when a result is pending and checking is on.
void CheckIo();

// What the machine holds of the run time.
struct IoState {
    int pending = 0;
    bool checking = true;
};

}  // namespace pc
