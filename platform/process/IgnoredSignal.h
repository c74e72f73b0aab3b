#pragma once
// A signal whose action is to be ignored was set so by whoever started the process (nohup, a shell's
// background job): a job and the programs it starts keep it so. Safe between fork and exec (sigaction only).
#include <signal.h>

namespace velmora::process {

inline bool signalIgnored(int sig) {
    struct sigaction current {};
    return ::sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_IGN;
}

}  // namespace velmora::process
