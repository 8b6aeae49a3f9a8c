#include "support/context/test_context.h"

namespace varnelt::test {

TestContext::TestContext(TestOptions options) : TestRuntime(std::move(options)) {}

TestContext::~TestContext() {
    // As in the app, proxies and mediators go while the context is still there.
    facade_.reset();
}

void TestContext::loadResources() {
    const auto loaded = await<Result<void>>([this](auto done) { context_.load(done); });
    if (!loaded) throw std::runtime_error(loaded.error().message);
}

}  // namespace varnelt::test
