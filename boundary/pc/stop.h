// A request from outside to end the run (SIGINT, SIGTERM, SIGHUP): the frontends look at it
// where they look at the keyboard and end the program as closing the window does.
#pragma once

#include <csignal>
#include <string>

namespace pc {

// Catches the three signals; from then on they only raise the request.
void WatchStopSignals();
// The signal that came, set by the handler; read through StopSignal.
inline volatile std::sig_atomic_t stopSignal = 0;
// Whether a stop signal has come, and which (0 when none). Inline: every pixel asks.
inline int StopSignal() { return stopSignal; }
// The line that says so: "stopped by SIGTERM (exit code 255)".
std::string StopNotice();

}  // namespace pc
