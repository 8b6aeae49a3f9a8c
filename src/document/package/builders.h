#pragma once

#include <pugixml.hpp>

#include <memory>

#include "catalog/asset_file.h"
#include "document/layers/layer_model.h"
#include "platform/core/object.h"
#include "platform/core/result.h"

namespace varnelt::document {

class Theme;

/// One `layer` element of a theme, with what its builder reads besides.
struct LayerSource {
    std::shared_ptr<const Theme> theme;
    pugi::xml_node element;
    catalog::PackageZip package;
};

/// Turns one layer element into a layer model that is ready to be drawn: it reads the values, finds the asset in the
/// editor's lists or in the package, and loads its files. It serves once, and dropping it cancels it.
///
/// It answers once: the model, or an error whose message is the one the user reads. A layer that needs nothing
/// loaded may answer inside `build`.
class XMLBuilder : public Object {
public:
    using Done = Callback<Result<std::shared_ptr<LayerModel>>>;

    /// None for a kind that is not built. `maskOrdinal` counts the layout's masks from 0.
    static std::shared_ptr<XMLBuilder> make(LayerModelType kind, LayerSource source, int maskOrdinal);

    explicit XMLBuilder(LayerSource source) : source_(std::move(source)) {}

    virtual void build(Done done) = 0;

protected:
    const pugi::xml_node& element() const { return source_.element; }
    const Theme& theme() const { return *source_.theme; }
    const catalog::PackageZip& package() const { return source_.package; }

private:
    LayerSource source_;
};

}  // namespace varnelt::document
