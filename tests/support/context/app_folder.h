#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/color.h"
#include "support/test_runtime.h"

namespace varnelt::test {

using ZipEntries = std::vector<std::pair<std::string, Bytes>>;

Bytes zipOf(const ZipEntries& entries);
Bytes pngOf(Color color, int width = 2, int height = 2);

/// A copy of what was shipped, in which single files can be swapped or lost. It needs no runtime.
class AppFolder {
public:
    AppFolder();

    const Path& path() const { return folder_.path(); }
    void replace(const Path& file, ByteView content) const;
    void remove(const Path& file) const;

private:
    TemporaryFolder folder_;
};

}  // namespace varnelt::test
