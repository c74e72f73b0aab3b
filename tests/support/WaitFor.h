#pragma once
// Waiting for what another process does: up to half a minute, asked every 25 ms.
#include <chrono>
#include <functional>
#include <thread>

namespace velmora::testsupport {

inline bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return done();
}

}  // namespace velmora::testsupport
