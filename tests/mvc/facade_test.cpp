/*
 * Drives the facade with small commands, mediators and proxies that write to one shared log, so
 * the order of its lines shows the order of handling. The fixture registers that log and the
 * command that records the body of a SAY; the tests register whatever else they need. Delayed work
 * is driven by advancing the test runtime.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mvc/actors.h"
#include "support/test_runtime.h"

namespace varnelt::mvc {
namespace {

using ::testing::ElementsAre;

constexpr Notification<std::string> SAY{"Say"};
constexpr Notification<> START{"Start"};
constexpr Notification<> RESTART{"Restart"};

struct Log : Proxy {
    static constexpr std::string_view NAME = "Log";
    Log() : Proxy(NAME) {}
    std::vector<std::string> lines;
};

struct Visit : Proxy {
    static constexpr std::string_view NAME = "Visit";
    Visit() : Proxy(NAME) {}
};

struct SayCommand : Command {
    void execute(const std::string& words) { proxy<Log>()->lines.push_back(words); }
};

struct StartCommand : Command {
    void execute() {
        sendNotification(SAY, sentAs(RESTART) ? "restart" : "start");
        // Logged after the nested send returns, so "start" coming before "sent" shows that
        // SayCommand ran inside sendNotification and was not queued.
        proxy<Log>()->lines.push_back("sent");
    }
};

struct WaitingCommand : Command {
    void execute() {
        // Ties the command to the current Visit: replacing that proxy drops the pending callback
        // and releases the command it keeps alive.
        belongsTo(proxy<Visit>()->scope());
        loop().after(1s, pending([this] { sendNotification(SAY, "waited"); }));
    }
};

/// Closes itself on the first thing said, as screens do.
struct Screen : Mediator {
    explicit Screen(std::string_view name) : Mediator(name) {}

    void onRegister() override {
        handle(SAY, [this](const std::string& words) {
            // The handler still calls name() after removing its own mediator, so the mediator must
            // outlive its removal until the handler returns.
            facade().removeMediator(name());
            facade().removeMediator("second");
            proxy<Log>()->lines.push_back(name() + " heard " + words);
        });
    }
    void onRemove() override { sendNotification(SAY, name() + " closed"); }
};

class FacadeTest : public ::testing::Test {
protected:
    FacadeTest() {
        facade->registerProxy(log);
        facade->registerCommand<SayCommand>(SAY);
    }

    test::TestRuntime run;
    std::shared_ptr<Facade> facade = std::make_shared<Facade>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(FacadeTest, ANestedSendIsFullyHandledBeforeItReturnsAndUnknownNamesAreSilent) {
    facade->sendNotification(START);
    facade->removeMediator("nobody");
    facade->registerCommand<StartCommand>(START);
    facade->registerCommand<StartCommand>(RESTART);
    facade->sendNotification(START);
    facade->sendNotification(RESTART);
    EXPECT_THAT(log->lines, ElementsAre("start", "sent", "restart", "sent"));
}

TEST_F(FacadeTest, MediatorsMayRemoveThemselvesAndEachOtherWhileHandling) {
    facade->registerMediator(std::make_shared<Screen>("first"));
    facade->registerMediator(std::make_shared<Screen>("first"));
    facade->registerMediator(std::make_shared<Screen>("second"));
    facade->sendNotification(SAY, "hello");
    // SayCommand logs "hello" before "first" hears it. Removing "first" sends "first closed",
    // which "second" handles by closing itself, all before the outer handler logs its own line.
    // The repeated registration of "first" adds no line.
    EXPECT_THAT(log->lines, ElementsAre("hello", "first closed", "second closed", "second heard first closed",
                                        "first heard hello"));
    EXPECT_FALSE(facade->hasMediator("first"));
}

TEST_F(FacadeTest, PendingWorkKeepsItsCommandUntilItRunsOrItsScopeEnds) {
    facade->registerProxy(std::make_shared<Visit>());
    const std::size_t idle = Object::liveCount();

    facade->runCommand<WaitingCommand>();
    EXPECT_EQ(Object::liveCount(), idle + 1);
    run.advance(2s);
    EXPECT_EQ(Object::liveCount(), idle);

    facade->runCommand<WaitingCommand>();
    // The new Visit takes the old one's place in the count, so returning to idle means the waiting
    // command was released without running.
    facade->registerProxy(std::make_shared<Visit>());
    EXPECT_EQ(Object::liveCount(), idle);

    facade->runCommand<WaitingCommand>();
    facade.reset();
    run.advance(2s);
    EXPECT_THAT(log->lines, ElementsAre("waited"));
}

TEST_F(FacadeTest, ANameDeclaredWithAnotherBodyNeverReachesTheCommand) {
    EXPECT_THROW(facade->sendNotification(Notification<int>{"Say"}, 7), std::logic_error);
}

}  // namespace
}  // namespace varnelt::mvc
