#pragma once

#include <httplib.h>

#include <chrono>
#include <thread>

namespace varnelt::test {

/// Runs `server`, already bound, on a thread of its own, and returns once its loop runs: a `stop()` that came before
/// would be lost, and the loop, and so the join, would then go on for ever.
inline std::thread serveInBackground(httplib::Server& server) {
    std::thread serving([&server] { server.listen_after_bind(); });
    for (int tries = 0; !server.is_running() && tries < 1000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return serving;
}

}  // namespace varnelt::test
