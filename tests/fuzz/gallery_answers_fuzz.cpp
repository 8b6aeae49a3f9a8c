// A body as the online gallery's service answers it. The first byte picks what was asked for; the rest is the body.
// Reading an entry asks the settings whether the app works offline, as it does in the app, so a runtime is there.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "online/api/responses.h"
#include "support/test_runtime.h"

namespace {

using varnelt::online::ResponseClass;

constexpr ResponseClass CLASSES[] = {ResponseClass::ClientToken,          ResponseClass::OnlineMemeGallery,
                                     ResponseClass::OnlineCutoutsGallery, ResponseClass::OnlineMeme,
                                     ResponseClass::OnlineCutout,         ResponseClass::Suggestions};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto run = std::make_unique<varnelt::test::TestRuntime>().release();
    (void)run;
    if (size == 0) return 0;
    const ResponseClass kind = CLASSES[data[0] % std::size(CLASSES)];
    const varnelt::ByteView body(reinterpret_cast<const std::byte*>(data + 1), size - 1);
    (void)varnelt::online::readResponse(kind, body, "https://gallery.example");
    (void)varnelt::online::serviceError(body);
    (void)varnelt::online::isCleanListing(body);
    return 0;
}
