#pragma once

#include "platform/core/object.h"

namespace varnelt::context {

/// The base of a model or loader that, like a view, accepts one listener per event and can be destroyed.
class DispatcherModel : public Object {
public:
    DispatcherModel() { acceptOneListenerPerEvent(); }

    /// Releases its listeners and cancels its pending work. May run twice.
    void destroy() {
        if (scope().ended()) return;
        const auto alive = weak_from_this().lock();
        onDestroy();
        removeAllEventListeners();
        scope().end();
    }

protected:
    virtual void onDestroy() {}
};

}  // namespace varnelt::context
