#include "support/failing_allocations.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace varnelt::test {
namespace {

/// Plain data, so that it is ready before any allocation of the thread.
struct Armed {
    bool on = false;
    bool failed = false;
    std::size_t nth = 0;
    std::size_t bytes = 0;
    std::size_t counted = 0;
    /// Where the failed allocation was made.
    void* frames[48] = {};
    int depth = 0;
};

thread_local Armed armed;

/// Whether this allocation is the one to fail.
bool fails(std::size_t size) noexcept {
    if (!armed.on || armed.failed || size < armed.bytes) return false;
    if (++armed.counted < armed.nth) return false;
    armed.failed = true;
    armed.depth = ::backtrace(armed.frames, std::size(armed.frames));
    return true;
}

void* allocate(std::size_t size) {
    if (fails(size)) throw std::bad_alloc();
    for (;;) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNull(std::size_t size) noexcept {
    if (fails(size)) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

FailingAllocation::FailingAllocation(std::size_t nth, std::size_t bytes) {
    // The first walk of the stack loads what it needs, which must not happen while an allocation fails.
    void* warm[1];
    ::backtrace(warm, 1);
    armed = {.on = true, .nth = nth, .bytes = bytes};
}

FailingAllocation::~FailingAllocation() {
    armed.on = false;
}

bool FailingAllocation::failed() const {
    return armed.failed;
}

std::size_t FailingAllocation::counted() const {
    return armed.counted;
}

std::string FailingAllocation::where() const {
    if (!armed.failed) return {};
    const std::unique_ptr<char*, decltype(&std::free)> names(::backtrace_symbols(armed.frames, armed.depth),
                                                             &std::free);
    std::string trace;
    for (int i = 0; names && i < armed.depth; ++i) trace += std::string(names.get()[i]) + "\n";
    return trace;
}

}  // namespace varnelt::test

// The replacements. The library's own `operator delete` frees what `malloc` took, so it stays. The address sanitizer
// would call each such delete a mismatch, so its presets turn that check off (`alloc_dealloc_mismatch=0`).
void* operator new(std::size_t size) {
    return varnelt::test::allocate(size);
}

void* operator new[](std::size_t size) {
    return varnelt::test::allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return varnelt::test::allocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return varnelt::test::allocateOrNull(size);
}
