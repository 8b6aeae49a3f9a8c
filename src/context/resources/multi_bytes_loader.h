#pragma once

#include <map>
#include <string>

#include "platform/core/bytes.h"
#include "platform/core/object.h"
#include "platform/core/result.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::context {

using NamedPictures = std::map<std::string, BitmapData, std::less<>>;
/// A picture's bytes waiting for a decode slot, under the picture's name.
using MultiBytesLoaderItem = std::map<std::string, Bytes>::value_type;

/// Decodes a batch of pictures, a few at a time, and lets go of each one's bytes as it goes.
class MultiBytesLoader : public Object {
public:
    static constexpr int MAX_DECODES = 5;

    /// Of two pictures with one name, the first is kept.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): moved in; the check misses try_emplace's forwarding
    void add(std::string name, Bytes bytes) { waiting_.try_emplace(std::move(name), std::move(bytes)); }
    /// Answers with all the pictures, each carrying its name, or with the first failure.
    void load(Callback<Result<NamedPictures>> done);

private:
    void fillSlots();
    void decoded(const std::string& name, Result<BitmapData> picture);

    std::map<std::string, Bytes> waiting_;
    NamedPictures pictures_;
    int decoding_ = 0;
    Callback<Result<NamedPictures>> done_;
};

}  // namespace varnelt::context
