/*
 * Hands out the runtime's instance by reference, so callers share its fields.
 */
#include "context/stores/static_vars.h"

#include "platform/runtime.h"

namespace varnelt::context {

StaticVars& StaticVars::instance() {
    return runtime().instanceOf<StaticVars>();
}

}  // namespace varnelt::context
