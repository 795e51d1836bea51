/*
 * Records SIGTERM or SIGINT in a volatile sig_atomic_t, which a handler may write, for ordinary
 * code to poll and clear.
 */
#include "engine/StopSignal.h"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int) { g_stop = 1; }

} // namespace

void installStopSignalHandlers() {
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
}

bool stopSignalled() { return g_stop != 0; }

void clearStopSignal() { g_stop = 0; }

} // namespace engine
