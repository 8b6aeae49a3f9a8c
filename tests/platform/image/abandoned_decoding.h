#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/core/account.h"
#include "platform/core/scope.h"
#include "platform/image/codecs.h"
#include "support/test_runtime.h"

namespace varnelt::test {

/// Decodes `file` on a worker whose job is abandoned once the decoding has begun: it stops mid-way, with less than
/// half of the work of a whole decoding done and nothing held.
inline void expectAbandonedDecodingToStopMidWay(const std::string& file) {
    const auto account = Account::make({.memory = 300 << 20, .work = 100 * Account::Allowance::SECOND});
    const Charging charging(account);
    ASSERT_TRUE(decodeImage(asBytes(file)));
    const std::int64_t whole = account->workDone();
    account->begin({.memory = 300 << 20, .work = 100 * Account::Allowance::SECOND});
    {
        TestRuntime run;
        Scope scope;
        decodeImage(toBytes(file), scope.pending([](const Result<BitmapData>&) { ADD_FAILURE() << "answered"; }));
        while (account->workDone() == 0) std::this_thread::yield();
        scope.cancel();
        run.settle();
    }
    // The loop has waited for its workers on the way out.
    EXPECT_LT(account->workDone(), whole / 2);
    EXPECT_EQ(account->memoryHeld(), 0);
}

}  // namespace varnelt::test
