#pragma once

// Mutations of a template package that know what it holds. A byte-level mutation of a zip changes its compressed
// bytes, which mostly breaks the archive and never grows what it holds past what the fuzzer's length lets it store.
// These open the archive, change one entry (its "theme.xml", an SVG file or a picture) and zip it again: by libFuzzer's
// own mutations of the entry's bytes, or by a mutation that the entry's kind makes likely to cost, such as a run of
// its bytes standing thousands or millions of times over, which the archive deflates to a few bytes.

#include <cstddef>
#include <cstdint>

#include "platform/core/bytes.h"

namespace varnelt::fuzz {

/// The most that one entry other than the theme may hold after a mutation: far past every bound of a package, so that
/// what a bound should refuse is made, and within what the fuzzing process can afford to hold a few times over.
inline constexpr std::size_t MOST_MUTATED_ENTRY = 128 << 20;

/// Mutates the input in `data` (`size` bytes, at most `maxSize`) in place and gives its new size. A package is
/// mutated inside; any other input is taken for the "theme.xml" of `carrier`, and either its bytes are mutated as they
/// are, or it is mutated inside `carrier` and becomes that whole package.
std::size_t mutatePackage(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                          const Bytes& carrier);

}  // namespace varnelt::fuzz
