#pragma once

#include "catalog/items/item_models.h"

/// The loaders need not be kept: `FontLoader(font).load(pending(...))`. They never answer inside the call.
namespace varnelt::catalog {

/// The two ends of a load. The loaders hand them to their callback: a success, or the `Error`.
struct AssetLoaderEvent {
    static constexpr Event<> COMPLETE{"AssetLoaderEvent.Complete"};
    static constexpr Event<Error> ERROR{"AssetLoaderEvent.Error"};
};

/// Makes a font usable under its item's `fontName`.
class FontLoader {
public:
    explicit FontLoader(std::shared_ptr<FontModel> font) : font_(std::move(font)) {}

    /// A font that is usable already, as the default font always is, succeeds on the next frame and reads nothing.
    /// A file that holds no font is a failure.
    void load(const Callback<Result<void>>& done) const;

private:
    std::shared_ptr<FontModel> font_;
};

struct LoadedPattern {
    std::shared_ptr<PatternModel> patternModel;
    /// A fresh instance, whose declared size is the tile's. It is animated when it has more than one frame.
    std::shared_ptr<Movie> asset;
    /// A copy of the item's icon. A pattern is of use without one, so it is empty when the icon did not load.
    BitmapData preview;
};

/// Loads a pattern's icon, and then its content.
class PatternLoader {
public:
    explicit PatternLoader(std::shared_ptr<PatternModel> pattern) : pattern_(std::move(pattern)) {}

    void load(const Callback<Result<LoadedPattern>>& done) const;

private:
    std::shared_ptr<PatternModel> pattern_;
};

}  // namespace varnelt::catalog
