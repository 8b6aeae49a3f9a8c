#pragma once

#include <cstddef>
#include <string>

namespace varnelt::test {

/// Makes one allocation fail as it does when memory runs out: `operator new` throws `std::bad_alloc`, and its
/// nothrow form answers null. It counts only the allocations of this thread (the app's, in a test) of at least
/// `bytes`, from its making to its end, and fails the `nth` of them; the ones before and after succeed. Pixels that Qt
/// takes with `malloc` are not counted: their failure is a null picture, which the platform answers as an error.
///
/// Linking this replaces the global `operator new` of the test program, which does nothing more while no failure is
/// armed.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t nth, std::size_t bytes = 0);
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation();

    /// Whether the `nth` allocation came, and failed.
    bool failed() const;
    /// The allocations counted so far.
    std::size_t counted() const;
    /// The stack of the allocation that failed, one frame a line, for a test's message.
    std::string where() const;
};

}  // namespace varnelt::test
