#pragma once

namespace linerast {

// The whole run: five values typed at the console, the three drawings with their step
// tables, the wait for a key.
void Program();

extern const char* const Help;

}  // namespace linerast
