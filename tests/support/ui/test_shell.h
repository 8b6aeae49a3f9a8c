#pragma once

#include <memory>

#include "support/context/test_context.h"
#include "ui/layers/root_layers.h"

namespace varnelt::test {

/// What a screen finds when it opens: the real pictures, the root layers and the shared dialogs, and no commands.
///
///     TestShell shell({.device = TABLET});
///     auto button = shell.show(ui::make<ui::RegularButton>("OK"));
class TestShell : public TestContext {
public:
    explicit TestShell(TestOptions options = {});

    /// Opens `view` on the root layer, and returns it.
    template <class V>
    std::shared_ptr<V> show(std::shared_ptr<V> view) {
        view->attachTo(ui::rootLayer());
        return view;
    }

    /// Turns the context, and waits for the stage to follow. Views are not told.
    void turnTo(Orientation orientation);
};

}  // namespace varnelt::test
