#pragma once

namespace varnelt::inline platform {

/// Qt hands part of some painting, scaling and converting to threads of its own and waits for them, so their time is
/// spent for the work of the thread that asked. The time of every thread of the process that is not one of ours
/// is therefore charged to the account that this thread, the app's, charges meanwhile; private to the platform.
void countOtherThreadsHere();

/// While it lives, the time of this thread is counted by its own charges only, never as another's: for the platform's
/// workers.
class OwnThread {
public:
    OwnThread();
    OwnThread(const OwnThread&) = delete;
    OwnThread& operator=(const OwnThread&) = delete;
    ~OwnThread();
};

}  // namespace varnelt::inline platform
