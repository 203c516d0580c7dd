#include "boundary/pc/stop.h"

#include <csignal>
#include <initializer_list>

namespace pc {
namespace {

extern "C" void RaiseStop(int signal) { stopSignal = signal; }

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace

void WatchStopSignals() {
    // No restart: a read or write that blocks returns, so that the run can end.
    struct sigaction action {};
    action.sa_handler = RaiseStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

std::string StopNotice() { return std::string("stopped by ") + SignalName(stopSignal) + " (exit code 255)"; }

}  // namespace pc
