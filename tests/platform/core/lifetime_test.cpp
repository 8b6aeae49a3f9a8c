/*
 * Checks what happens to listeners, callbacks and objects when their owner goes away or when the
 * lists they are in change under them. A callback made with pending() is tied to a scope:
 * cancelling or ending that scope makes it inactive and frees what it captured, wherever it is
 * queued. Dispatching an event has to survive listeners that remove themselves, each other or the
 * very objects involved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/arithmetic.h"
#include "platform/core/object.h"
#include "platform/display/bitmap.h"
#include "platform/time/timer.h"
#include "platform/time/tween.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using ::testing::ElementsAre;

constexpr Event<> PING{"ping"};
constexpr Event<int> COUNT{"count"};

// The first listener changes the list while it is being walked. A removal takes effect at once, so
// "second" is not heard; an addition waits for the next dispatch, so "late" is heard in the second
// round only.
TEST(Events, AListenerRemovedDuringADispatchIsSkippedAndOneAddedWaits) {
    Object source, first, second, late;
    std::vector<std::string> calls;
    first.listen(source, PING, [&] {
        calls.push_back("first");
        first.unlisten(source, PING);
        second.unlisten(source);
        late.listen(source, PING, [&] { calls.push_back("late"); });
    });
    second.listen(source, PING, [&] { calls.push_back("second"); });

    source.dispatch(PING);
    EXPECT_THAT(calls, ElementsAre("first"));
    source.dispatch(PING);
    EXPECT_THAT(calls, ElementsAre("first", "late"));
}

// The raw pointers do not keep the sprites alive; the parent does, and the listener drops it.
// Source, owner and the running closure must last until the listener returns, after which all four
// sprites are gone.
TEST(Events, AListenerMayDropItsOwnerItsSourceAndTheirParent) {
    auto parent = std::make_shared<Sprite>();
    Sprite* source = parent->addChild(std::make_shared<Sprite>()).get();
    Sprite* owner = parent->addChild(std::make_shared<Sprite>()).get();
    Sprite* other = parent->addChild(std::make_shared<Sprite>()).get();
    const std::size_t objects = Object::liveCount();
    std::string seen;

    // The captured string is long enough to live on the heap in the usual libraries, so reading it
    // after the scope has ended would show a closure freed too early.
    owner->listen(*source, COUNT, [&, captured = std::string(40, 'x')](int count) {
        owner->scope().end();
        parent.reset();
        EXPECT_EQ(source->parent(), nullptr);
        EXPECT_EQ(owner->parent(), nullptr);
        seen = captured.substr(0, count);
    });
    other->listen(*source, COUNT, [] { FAIL() << "its owner is gone"; });
    source->dispatch(COUNT, 3);

    EXPECT_EQ(seen, "xxx");
    EXPECT_EQ(Object::liveCount(), objects - 4);
}

TEST(Scopes, EndingCancelsLoadsTimersAndTweensAndReleasesWhatTheyCaptured) {
    TestRuntime run;
    const auto owner = std::make_shared<Sprite>();
    const auto captured = std::make_shared<int>();
    const auto never = [&] { return owner->pending([captured] { FAIL() << "ran after its scope ended"; }); };
    Timer timer(10ms);
    FrameTicker ticker;

    loop().work<Result<int>>(
        Work::Read, [] { return 1; }, never());
    loop().post(never());
    loop().nextFrame(never());
    timer.start(never());
    ticker.start(never());
    owner->listen(stage(), PING, never().function);
    Tween::to(*owner, 50ms, {.x = 100}, {.onComplete = never()});
    owner->scope().end();
    // A callback taken from a scope that has already ended is inactive from the start, so posting
    // it must not make the loop busy.
    loop().post(never());

    // Only the local pointer is left: every queue, timer, ticker, listener and tween has let go of
    // its copy.
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_FALSE(loop().busy());
    EXPECT_FALSE(loop().wantsFrame());
    stage().dispatch(PING);
    run.advance(1s);
    EXPECT_EQ(owner->x(), 0);
    EXPECT_FALSE(loop().nextTimer());
}

// cancel() drops the callbacks handed out so far but leaves the scope usable, as the second one
// shows. Ending a scope it depends on is final for the part, and touches nothing that belongs to
// the whole.
TEST(Scopes, APartCanBeCancelledAloneAndEndsWithAnyScopeThatItDependsOn) {
    Scope whole, other;
    Scope part(whole);
    part.endWith(other);
    const Callback<> ofWhole = whole.pending([] {});
    const Callback<> first = part.pending([] {});

    part.cancel();
    const Callback<> second = part.pending([] {});
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(second.active());

    other.end();
    EXPECT_FALSE(second.active());
    EXPECT_TRUE(ofWhole.active());
}

// Halves go down when halving whole numbers, −50.5 to −51, and up when rounding, −2.5 to −2.
// Conversion to int is defined for any input: non-numbers and infinities give 0, and finite values
// too large stop at the limit.
TEST(Arithmetic, NegativeHalvesAndNonNumbers) {
    EXPECT_EQ(halve(-101), -51);
    EXPECT_EQ(halve(-0.9), 0);
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(toInt(std::nan("")), 0);
    EXPECT_EQ(toInt(-HUGE_VAL), 0);
    EXPECT_EQ(toInt(1e30), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace varnelt::test
