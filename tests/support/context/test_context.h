#pragma once

#include <memory>

#include "context/context.h"
#include "mvc/facade.h"
#include "support/test_runtime.h"

namespace varnelt::test {

/// A run with an empty facade and a context. It has no pictures until `loadResources` is called.
class TestContext : public TestRuntime {
public:
    explicit TestContext(TestOptions options = {});
    ~TestContext();

    /// Throws when they do not load.
    void loadResources();

    mvc::Facade& facade() const { return *facade_; }
    context::Context& context() { return context_; }

private:
    std::shared_ptr<mvc::Facade> facade_ = std::make_shared<mvc::Facade>();
    context::Context context_{*facade_};
};

}  // namespace varnelt::test
