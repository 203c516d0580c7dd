/*
 * Turns SIGINT, SIGTERM and SIGHUP into a number the program can poll: the handler only stores the
 * signal, and zero means none came.
 */
#include "stop.h"

#include <csignal>
#include <initializer_list>

namespace pc {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RaiseStop(int signal) { stopSignal = signal; }

}  // namespace

void WatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = RaiseStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stopSignal; }

}  // namespace pc
