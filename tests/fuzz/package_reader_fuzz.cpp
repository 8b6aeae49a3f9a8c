// A template package as the editor opens it: read, its layers built against the shipped catalogue, and saved again.
// An input that starts as a zip does is the whole package; any other is the "theme.xml" of a shipped package, so
// that the mutations reach the layers rather than stopping at the zip.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/bytes.h"
#include "support/document/document_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnelt;
    static const auto run = std::make_unique<test::DocumentRun>().release();
    static const Bytes shipped = test::shippedTemplate("4000");

    const Bytes input(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size);
    const bool whole = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const Bytes package = whole ? input : test::withEntry(shipped, "theme.xml", input);
    if (run->open(package)) (void)run->trySave();
    run->closeEditor();
    return 0;
}
