/*
 * Checks that the memory and processor time spent for an account are counted against it, and that
 * passing its allowance stops the work. A test opens a Charging scope, and what is made in it is
 * charged to that account, also when the loop or a worker carries it out later. A charge that does
 * not fit throws and leaves the account refused until begin() opens a new stretch, which clears
 * the time but keeps counting the memory still held. Times are measured on the real processor, so
 * the tests compare them with ranges, not exact values.
 */
#include "platform/core/account.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "platform/image/bitmap_data.h"
#include "platform/text/text_field.h"
#include "platform/time/event_loop.h"
#include "support/test_runtime.h"

namespace varnelt {
namespace {

// Binary, 1,048,576 bytes, while a picture costs four bytes a pixel. So 6 * MB is 6,291,456: room
// for one 1000 × 1000 picture of 4,000,000 bytes, but not for two.
constexpr std::int64_t MB = 1 << 20;

// Without further arguments the account may work for one SECOND over its whole stretch. With
// perTurn the same allowance is measured afresh for each turn of the loop.
std::shared_ptr<Account> accountOf(std::int64_t memory, std::int64_t work = Account::Allowance::SECOND,
                                   bool perTurn = false) {
    return Account::make({.memory = memory, .work = work, .perTurn = perTurn, .what = "the test"});
}

// Memory belongs to the account that was charged when the picture was made, not to the scope that
// is open when it is freed. That is why the last dispose(), outside the scope, still brings the
// account down to zero.
TEST(Account, WhatAPictureHoldsIsGivenBackWhenItIsFreedWhoeverFreesIt) {
    test::TestRuntime run;
    const auto account = accountOf(64 * MB);
    BitmapData kept;
    {
        const Charging charging(account);
        kept = *BitmapData::transparent(1000, 1000);
        const BitmapData gone = *BitmapData::opaque(500, 500);
        TextField text({.size = 30}, std::string(2000, 'W'));
        (void)text.textWidth();
        // Four bytes for each of 1000 × 1000 and 500 × 500 pixels. It is a lower bound because
        // measuring the text may hold memory too; by the end of the block the text and the smaller
        // picture must have given back all of theirs, leaving exactly 4,000,000.
        EXPECT_GE(account->memoryHeld(), 4'000'000 + 1'000'000);
    }
    // Outside the scope, the bitmap still belongs to the account that paid for it.
    EXPECT_EQ(account->memoryHeld(), 4'000'000);
    BitmapData copy = kept.clone();
    EXPECT_EQ(account->memoryHeld(), 4'000'000) << "a copy made outside the scope is nobody's";
    kept.dispose();
    EXPECT_EQ(account->memoryHeld(), 0);
}

// Refusal is a lasting state: once one charge has failed, even a charge that would fit fails,
// until begin().
TEST(Account, APassedAllowanceStopsTheWorkAndEveryLaterChargeUntilANewStretch) {
    test::TestRuntime run;
    const auto account = accountOf(6 * MB);
    const Charging charging(account);
    const BitmapData first = *BitmapData::transparent(1000, 1000);
    EXPECT_THROW((void)BitmapData::transparent(1000, 1000), AccountExceeded);
    EXPECT_EQ(account->memoryHeld(), 4'000'000) << "the refused picture was never held";
    EXPECT_TRUE(account->refused());
    // This picture needs 400,000 bytes, which would fit beside the 4,000,000 held. It fails
    // because the account is already refused, not for want of room.
    EXPECT_THROW((void)BitmapData::transparent(10, 10000), std::bad_alloc) << "nothing more is made for it";

    // The first picture is still held, so the new stretch starts with 4,000,000 bytes taken;
    // 4,400,000 stays below 6,291,456.
    account->begin({.memory = 6 * MB, .work = Account::Allowance::SECOND});
    EXPECT_NO_THROW((void)BitmapData::transparent(10, 10000));
}

TEST(Account, WhatTheRunKeepsForEveryPictureLeavesEachPictureLessRoom) {
    test::TestRuntime run;
    const auto account = accountOf(6 * MB);
    const Charging charging(account);
    // What is held for every picture counts against each account's limit: 6 MB less 3 MB leaves
    // 3,145,728 bytes, too few for the 4,000,000 asked for next.
    holdForEveryPicture(3 * MB);
    EXPECT_THROW((void)BitmapData::transparent(1000, 1000), AccountExceeded);
    giveBackForEveryPicture(3 * MB);
    // Giving the room back does not lift the refusal that the failed charge left behind, so a new
    // stretch is needed before the same picture can be made.
    account->begin({.memory = 6 * MB, .work = Account::Allowance::SECOND});
    EXPECT_NO_THROW((void)BitmapData::transparent(1000, 1000));
}

// Each turn burns three tenths of the allowance. Over one stretch, three turns use 0.9 of it and
// the fourth passes it while spinning, before it can count itself, so turns stays at 3. Counted
// per turn, no turn goes beyond 0.3 and all ten finish.
TEST(Account, WorkIsBoundedByTheTimeItTakesOverAStretchOrEachTurnOfTheLoop) {
    test::TestRuntime run;
    const std::int64_t allowance = Account::Allowance::SECOND / 10;
    for (const bool perTurn : {false, true}) {
        SCOPED_TRACE(perTurn ? "per turn" : "over the stretch");
        const auto account = accountOf(64 * MB, allowance, perTurn);
        int turns = 0;
        // The function posts itself again by reference, so it must outlive run.settle(). The later
        // posts are made while a turn runs for the account, which is how the charge carries on
        // after the Charging scope below has closed.
        std::function<void()> turn = [&] {
            // Three tenths of the allowance a turn, whatever the charges say that it costs.
            const std::int64_t start = account->timeTaken();
            while (account->timeTaken() - start < allowance * 3 / 10) chargeWork(1);
            if (++turns < 10) loop().post(run.pending([&] { turn(); }));
        };
        {
            const Charging charging(account);
            loop().post(run.pending([&] { turn(); }));
        }
        run.settle();
        EXPECT_EQ(turns, perTurn ? 10 : 3);
        EXPECT_EQ(account->refused(), !perTurn);
        // Each call charges a single unit, so the sum of the charges stays under a hundredth of
        // the allowance. The stop therefore comes from the measured time.
        EXPECT_LT(account->workDone(), allowance / 100) << "the charges alone would never have stopped it";
    }
}

// Scopes nest like a stack: opening one pauses the clock of the scope around it, and closing it
// resumes that clock. A null account makes a stretch of work that nobody pays for.
TEST(Account, TheTimeOfAnInnerScopeIsItsOwnAccountsAndAWorkersIsAddedToItsAccount) {
    test::TestRuntime run;
    const auto outer = accountOf(64 * MB, 10 * Account::Allowance::SECOND);
    const auto inner = accountOf(64 * MB, 10 * Account::Allowance::SECOND);
    // Charges single units until the account's own clock has moved on by the wanted amount. It
    // ends only if the given account is the one being charged, so call it inside that account's
    // scope.
    const auto spin = [](const std::shared_ptr<Account>& account, std::int64_t units) {
        const std::int64_t start = account->timeTaken();
        while (account->timeTaken() - start < units) chargeWork(1);
    };
    const std::int64_t tenth = Account::Allowance::SECOND / 10;
    {
        const Charging charging(outer);
        spin(outer, tenth);
        {
            const Charging other(inner);
            spin(inner, 2 * tenth);
            const Charging nobody(nullptr);
            chargeWork(1);
        }
        // Made on a worker after the inner scopes have closed, so its time goes to the outer
        // account. It is tiny, which keeps the outer total under two tenths.
        BitmapData::opaque(10, 10, 0, run.pending([](Result<BitmapData>) {}));
    }
    run.settle();
    EXPECT_GE(outer->timeTaken(), tenth);
    EXPECT_LT(outer->timeTaken(), 2 * tenth) << "the inner scope's time is not the outer one's";
    EXPECT_GE(inner->timeTaken(), 2 * tenth);
    EXPECT_LT(inner->timeTaken(), 3 * tenth);
    outer->begin({.memory = 64 * MB, .work = tenth});
    EXPECT_LT(outer->timeTaken(), tenth / 10) << "a new stretch starts from none";
}

// Both pictures need 16,000,000 bytes against 8,388,608, so three charges fail: on the worker, in
// the delivery of its answer and in the posted callback. The refusal callback must still run a
// single time, and the answer must arrive with the failure in it.
TEST(Account, AFailureThatNobodyCatchesReachesTheRefusalOnceAndWorkersChargeToo) {
    test::TestRuntime run;
    const auto account = accountOf(8 * MB);
    int refusals = 0;
    account->setRefusal([&] { ++refusals; });
    std::optional<bool> made;
    {
        const Charging charging(account);
        // On a worker, and again in the delivery, which the loop guards.
        BitmapData::opaque(2000, 2000, 0, run.pending([&](Result<BitmapData> picture) {
            made = bool(picture);
            (void)BitmapData::transparent(2000, 2000);
        }));
        loop().post(run.pending([] { (void)BitmapData::transparent(2000, 2000); }));
    }
    run.settle();
    ASSERT_TRUE(made) << "a worker whose charge failed is answered all the same";
    EXPECT_FALSE(*made) << "with the failure";
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(account->memoryHeld(), 0);
}

/// Spends `nanoseconds` of this thread's processor time, as the account counts it: more under the sanitizers.
void spinFor(std::int64_t nanoseconds) {
    // Scaled by the same factor that the account allows for slow builds, so that 200,000,000 still
    // reads as two tenths of a second on its clock.
    nanoseconds *= Account::Allowance::SLOWER;
    timespec start{}, now{};
    // This clock moves only while the calling thread runs, so waiting or being preempted does not
    // shorten the spin. The nanosecond parts may differ by a negative amount: from 1 s 900,000,000
    // to 2 s 100,000,000 gives 1,000,000,000 − 800,000,000, or 200,000,000.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    do clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    while ((now.tv_sec - start.tv_sec) * 1'000'000'000 + now.tv_nsec - start.tv_nsec < nanoseconds);
}

// Tells two kinds of thread apart. Time on a thread that the loop knows nothing of goes to the
// account that the app's thread is charging meanwhile; time on the loop's own workers comes
// through their charges, and must not be added a second time.
TEST(Account, TheTimeOfThreadsNotOursIsTheAccountsThatTheAppsThreadChargesMeanwhile) {
    test::TestRuntime run;
    const std::int64_t tenth = Account::Allowance::SECOND / 10;
    const auto account = accountOf(64 * MB, 100 * tenth);
    const auto nobody = accountOf(64 * MB, 100 * tenth);
    {
        const Charging charging(account);
        // As Qt's pool does for a picture that is painted or scaled: the app's thread waits for it.
        std::thread([] { spinFor(200'000'000); }).join();
        EXPECT_GE(account->timeTaken(), 2 * tenth) << "while it runs";
    }
    EXPECT_GE(account->timeTaken(), 2 * tenth);
    EXPECT_LT(account->timeTaken(), 4 * tenth);
    // Our own workers' time is their charges' only: none of it is the app thread's account's.
    {
        const Charging charging(nobody);
        loop().work<Result<int>>(
            Work::Compute,
            [] {
                spinFor(200'000'000);
                return Result<int>(0);
            },
            run.pending([](Result<int>) {}));
        // Waits for the worker while the scope is still open. If the app's thread also claimed the
        // time that passed here, the total would be about four tenths and break the upper bound
        // below.
        loop().finishWork();
    }
    EXPECT_GE(nobody->timeTaken(), 2 * tenth);
    EXPECT_LT(nobody->timeTaken(), 3 * tenth) << "the worker's time, counted once";
}

// The worker starts in one turn and does its spinning after that turn is over. Its time must show
// up in the turn that receives the answer, rather than vanish with the turn that asked for it.
TEST(Account, AWorkersTimeCountsInTheTurnThatTakesItsAnswerWhenItsOwnTurnEndedFirst) {
    test::TestRuntime run;
    const std::int64_t tenth = Account::Allowance::SECOND / 10;
    const auto account = accountOf(64 * MB, 100 * tenth, true);
    std::atomic<bool> turnEnded = false;
    std::optional<std::int64_t> taken;
    {
        const Charging charging(account);
        loop().work<Result<int>>(
            Work::Compute,
            [&] {
                while (!turnEnded) std::this_thread::yield();
                // A fifth of a second of this thread's processor time, all of it after its turn ended.
                spinFor(200'000'000);
                return Result<int>(0);
            },
            run.pending([&](Result<int>) { taken = account->timeTaken(); }));
        // The order matters: the turn has to end before the flag lets the worker go on, or part of
        // the spinning could fall in the old turn.
        account->newTurn();
        turnEnded = true;
    }
    run.settle();
    ASSERT_TRUE(taken);
    EXPECT_GE(*taken, 2 * tenth);
    EXPECT_LT(*taken, 4 * tenth);
}

// The loop gives a painting account only while that account counts per turn and is not refused.
// One without perTurn, as while a picture opens, or one already refused gives none.
TEST(Account, PaintingIsChargedToThePictureOnTheStageOnlyWhileTheEditorWorksOnIt) {
    test::TestRuntime run;
    const auto editing = accountOf(8 * MB, Account::Allowance::SECOND, true);
    const auto opening = accountOf(8 * MB);
    loop().chargePaintingTo(opening);
    EXPECT_FALSE(loop().paintingAccount()) << "a refusal while it opens or saves ends that work, not a frame";
    loop().chargePaintingTo(editing);
    EXPECT_EQ(loop().paintingAccount(), editing);
    {
        const Charging charging(editing);
        EXPECT_THROW((void)BitmapData::transparent(2000, 2000), AccountExceeded);
    }
    EXPECT_FALSE(loop().paintingAccount()) << "a picture that is being refused still shows";
    loop().chargePaintingTo(nullptr);
}

// Frame callbacks are charged to the account on the stage, whoever registered them. Each callback
// makes a 10 × 10 picture of 400 bytes, so one frame adds 800 to the editing account and nothing
// to the other, although one callback was registered in its scope.
TEST(Account, AFrameIsATurnOfThePictureOnTheStageWhileItIsEditedAndNobodysWhileItIsRefused) {
    test::TestRuntime run;
    const Account::Allowance edited{.memory = 8 * MB, .work = Account::Allowance::SECOND, .perTurn = true};
    const auto editing = Account::make(edited);
    const auto other = accountOf(64 * MB);
    std::vector<BitmapData> made;
    const auto eachFrame = [&](int side) {
        return run.pending([&made, side] {
            if (auto bitmap = BitmapData::transparent(side, side)) made.push_back(*bitmap);
        });
    };
    loop().chargePaintingTo(editing);
    loop().everyFrame(eachFrame(10));  // a tween of the screen, asked for by nobody
    {
        const Charging charging(other);
        loop().everyFrame(eachFrame(10));  // a drag that some other work asked for
    }
    loop().runFrame();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(editing->memoryHeld(), 2 * 10 * 10 * 4);
    EXPECT_EQ(other->memoryHeld(), 0);

    // While the picture saves, its frames are nobody's: what a save asks of them it charges itself.
    editing->begin({.memory = 8 * MB, .work = Account::Allowance::SECOND});
    loop().runFrame();
    EXPECT_EQ(editing->memoryHeld(), 2 * 10 * 10 * 4);
    editing->begin(edited);

    // Past the picture's allowance, a frame refuses it as painting would; its later frames are nobody's, so that they
    // still run, and the message that says so still moves.
    int refusals = 0;
    editing->setRefusal([&] { ++refusals; });
    bool big = true;
    loop().everyFrame(run.pending([&] {
        // exchange() clears the flag before the picture is tried, so the 16,000,000 bytes are
        // asked for in one frame only. Otherwise the next frame, which is nobody's, would make the
        // big picture and add three instead of two.
        if (std::exchange(big, false)) made.push_back(*BitmapData::transparent(2000, 2000));
    }));
    loop().runFrame();
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(editing->refused());
    const std::size_t before = made.size();
    const std::int64_t held = editing->memoryHeld();
    loop().runFrame();
    EXPECT_EQ(made.size(), before + 2) << "a refused picture's frames must not fail for ever";
    EXPECT_EQ(editing->memoryHeld(), held);
    loop().chargePaintingTo(nullptr);
}

// The answer deals with its failure and lets nothing escape to the loop, yet the refusal still has
// to run. Here it calls begin(), without which the account would stay refused and the harmless
// 40,000 bytes at the end would fail.
TEST(Account, AWorkersFailedChargeRunsTheRefusalSoThatTheNextChangeIsNotRefused) {
    test::TestRuntime run;
    const Account::Allowance editing{.memory = 8 * MB, .work = Account::Allowance::SECOND, .perTurn = true};
    const auto account = Account::make(editing);
    // As the editor's does: the change is dropped, and the work goes on with the allowance whole.
    int refusals = 0;
    account->setRefusal([&] {
        ++refusals;
        account->begin(editing);
    });
    std::optional<bool> made;
    {
        const Charging charging(account);
        // The answer handles the failure itself, as a command that shows its own message does.
        BitmapData::opaque(2000, 2000, 0, run.pending([&](Result<BitmapData> picture) { made = bool(picture); }));
    }
    run.settle();
    EXPECT_EQ(made, std::optional(false));
    EXPECT_EQ(refusals, 1);
    const ChargedTurn harmless(account);
    EXPECT_NO_THROW((void)BitmapData::transparent(100, 100));
}

}  // namespace
}  // namespace varnelt
