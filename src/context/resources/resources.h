#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "context/resources/constants.h"
#include "context/resources/multi_bytes_loader.h"
#include "context/resources/view_props.h"
#include "platform/display/bitmap.h"
#include "platform/storage/path.h"

namespace varnelt::context {

/// The interface's own pictures and constants. They are decoded once and kept until the app exits: at start-up, but for
/// the large pages of help, which only the help screens show and which are decoded when they are first asked for.
/// A picture is named by its path below "images/", without the ending: "editor/save-icon".
class Resources : public Object {
public:
    explicit Resources(int bucket) : bucket_(bucket) {}

    /// The context's.
    static Resources& instance();

    /// The end of `load`, which its callback hears.
    static constexpr Event<> READY{"ResourcesReady"};

    /// Reads the bucket's archive and the common one; the bucket's pictures win. An error names what is at fault.
    void load(Callback<Result<void>> ready);

    /// Shared by every caller: clone it before changing it, and never dispose it. Empty for an unknown name, and for a
    /// help page that cannot be decoded.
    BitmapData getBitmapData(std::string_view name) const;
    /// The picture's one display object, so placing it takes it from where it was. Null for an unknown name.
    std::shared_ptr<Bitmap> getBitmap(std::string_view name);

    /// Keeps a copy of what a view has drawn, for the views after it.
    void storeBitmapData(std::string_view id, const BitmapData& pixels);
    /// The copy itself, shared like the pictures. Empty when there is none.
    BitmapData getStoredBitmapData(std::string_view id) const;
    bool hasStoredBitmap(std::string_view id) const { return stored_.contains(id); }

    const Constants& constants() const { return constants_; }

    /// The list is empty until one is set.
    std::optional<ViewProps> getViewProps(std::string_view id) const;
    void setViewList(ViewList views) { viewList_ = std::move(views); }

private:
    enum class Archive { Bucket, Common };

    void read(Archive archive);
    Result<void> unpack(Archive archive, Result<Bytes> bytes);
    void decode();
    void finish(Result<void> outcome);

    int bucket_;
    Callback<Result<void>> ready_;
    std::shared_ptr<MultiBytesLoader> decoder_;
    mutable NamedPictures pictures_;
    /// The help pages' bytes, until they are asked for.
    mutable std::map<std::string, Bytes, std::less<>> deferred_;
    NamedPictures stored_;
    std::map<std::string, std::shared_ptr<Bitmap>, std::less<>> bitmaps_;
    Constants constants_;
    ViewList viewList_;
};

}  // namespace varnelt::context
