/*
 * Keeps two optional decoding settings in one object held by the runtime, and hands out either as
 * a copy, or a default-constructed one while it is unset.
 */
#include "context/resources/loader_context.h"

#include <optional>

#include "platform/runtime.h"

namespace varnelt::context {
namespace {

struct Settings {
    std::optional<DecodeOptions> swf;
    std::optional<DecodeOptions> image;
};

Settings& settings() {
    return runtime().instanceOf<Settings>();
}

}  // namespace

DecodeOptions GlobalLoaderContext::swfContext() {
    return settings().swf.value_or(DecodeOptions{});
}

DecodeOptions GlobalLoaderContext::imageContext() {
    return settings().image.value_or(DecodeOptions{});
}

void GlobalLoaderContext::init() {
    settings() = {.swf = DecodeOptions{}, .image = DecodeOptions{}};
}

bool GlobalLoaderContext::initialised() {
    // One member speaks for both, since init() sets them in a single assignment.
    return settings().swf.has_value();
}

}  // namespace varnelt::context
