#include "platform/movie/shared_raster.h"

#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/render/recorder.h"

namespace varnelt::inline platform {
namespace {

using render::Scene;

/// The most bytes that shared rasters hold together; past it, each draws its own.
constexpr std::int64_t MAX_SHARED_BYTES = bounds::SHARED_RASTER_BYTES;
/// The most steps that a shared drawing may record, which its key holds and each look-up compares.
constexpr std::size_t MAX_KEY_STEPS = bounds::SHARED_RASTER_STEPS;

/// Whether the scene paints nothing but vector pictures, which never change once made, so that the pictures and the
/// way they are placed say all that it paints.
bool onlyArtwork(const Scene& scene, std::size_t& steps) {
    for (const render::Step& step : scene) {
        if (++steps > MAX_KEY_STEPS) return false;
        if (std::holds_alternative<render::VectorStep>(step.content)) continue;
        const auto* layer = std::get_if<render::LayerStep>(&step.content);
        if (!layer || !onlyArtwork(layer->content, steps)) return false;
        if (layer->mask && !onlyArtwork(*layer->mask, steps)) return false;
    }
    return true;
}

bool same(const Scene& a, const Scene& b);

bool same(const render::Step& a, const render::Step& b) {
    if (a.area != b.area || a.alpha != b.alpha || a.solid != b.solid || a.content.index() != b.content.index()) {
        return false;
    }
    if (const auto* vector = std::get_if<render::VectorStep>(&a.content)) {
        const auto& other = std::get<render::VectorStep>(b.content);
        return vector->picture == other.picture && vector->matrix == other.matrix;
    }
    const auto& layer = std::get<render::LayerStep>(a.content);
    const auto& other = std::get<render::LayerStep>(b.content);
    return layer.colorTransform == other.colorTransform && same(layer.content, other.content) &&
           layer.mask.has_value() == other.mask.has_value() && (!layer.mask || same(*layer.mask, *other.mask));
}

bool same(const Scene& a, const Scene& b) {
    return std::ranges::equal(a, b, [](const render::Step& x, const render::Step& y) { return same(x, y); });
}

void mix(std::size_t& hash, std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2);
}

void mix(std::size_t& hash, const Scene& scene) {
    for (const render::Step& step : scene) {
        mix(hash, std::hash<int>{}(step.area.x()) ^ std::hash<int>{}(step.area.y() << 16));
        mix(hash, std::hash<double>{}(step.alpha));
        if (const auto* vector = std::get_if<render::VectorStep>(&step.content)) {
            mix(hash, std::hash<const void*>{}(vector->picture.get()));
            for (const double value : {vector->matrix.a, vector->matrix.b, vector->matrix.c, vector->matrix.d,
                                       vector->matrix.tx, vector->matrix.ty}) {
                mix(hash, std::hash<double>{}(value));
            }
        } else if (const auto* layer = std::get_if<render::LayerStep>(&step.content)) {
            mix(hash, std::hash<double>{}(layer->colorTransform.redOffset + layer->colorTransform.redMultiplier));
            mix(hash, layer->content);
            if (layer->mask) mix(hash, *layer->mask);
        }
    }
}

/// The rasters that are held somewhere, by what they paint. It keeps none of them alive, only the pictures that its
/// keys name, so that no other picture can come to stand at their address.
class RastersInUse {
public:
    /// Never destroyed, so that a raster that outlives the statics still finds it.
    static RastersInUse& instance() {
        static auto* rasters = new RastersInUse;
        return *rasters;
    }

    std::shared_ptr<const SharedRaster> find(const std::shared_ptr<Account>& account, Size size, const Scene& scene,
                                             std::size_t hash) {
        const std::lock_guard lock(mutex_);
        const auto [first, last] = entries_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            const Entry& entry = it->second;
            if (entry.size != size || !sameAccount(entry.account, account) || !same(entry.scene, scene)) continue;
            // One that its last holder is letting go of is drawn anew.
            if (auto held = entry.raster.lock()) return held;
        }
        return nullptr;
    }

    /// Whether it became shared: not once the bound would be passed.
    bool add(const std::shared_ptr<Account>& account, Size size, Scene scene, std::size_t hash,
             const std::shared_ptr<const SharedRaster>& raster) {
        const std::int64_t bytes = std::int64_t(size.width) * std::int64_t(size.height) * 4;
        const std::lock_guard lock(mutex_);
        if (bytes_ + bytes > MAX_SHARED_BYTES) return false;
        entries_.emplace(hash, Entry{account, size, std::move(scene), raster, raster.get(), bytes});
        bytes_ += bytes;
        return true;
    }

    void forget(const SharedRaster* raster) noexcept {
        const std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.address != raster) continue;
            bytes_ -= it->second.bytes;
            entries_.erase(it);
            return;
        }
    }

    SharedRasters count() {
        const std::lock_guard lock(mutex_);
        return {entries_.size(), bytes_};
    }

private:
    struct Entry {
        /// The account that the pixels are charged to; none when nobody was charged.
        std::weak_ptr<Account> account;
        Size size;
        Scene scene;
        std::weak_ptr<const SharedRaster> raster;
        const SharedRaster* address;
        std::int64_t bytes;
    };

    static bool sameAccount(const std::weak_ptr<Account>& held, const std::shared_ptr<Account>& account) {
        return !held.owner_before(account) && !account.owner_before(held);
    }

    std::mutex mutex_;
    std::unordered_multimap<std::size_t, Entry> entries_;
    std::int64_t bytes_ = 0;
};

}  // namespace

SharedRaster::~SharedRaster() {
    RastersInUse::instance().forget(this);
    pixels_.dispose();
}

Result<std::shared_ptr<const SharedRaster>> drawShared(const DisplayObject& source, int width, int height,
                                                       const Matrix& matrix) {
    // The same scene as the drawing records, which names every picture that it paints and where.
    Scene scene;
    render::Recorder(scene, matrix, QRect(0, 0, width, height)).drawObject(source);
    std::size_t steps = 0;
    const bool shareable = onlyArtwork(scene, steps);
    const std::shared_ptr<Account>& account = Charging::current();
    const Size size{double(width), double(height)};
    std::size_t hash = 0;
    if (shareable) {
        mix(hash, std::hash<int>{}(width) ^ std::hash<int>{}(height << 16));
        mix(hash, scene);
        if (auto held = RastersInUse::instance().find(account, size, scene, hash)) return held;
    }
    auto pixels = BitmapData::transparent(width, height);
    if (!pixels) return pixels.error();
    pixels->draw(source, {.matrix = matrix});
    auto raster = std::make_shared<const SharedRaster>(*std::move(pixels));
    if (shareable) RastersInUse::instance().add(account, size, std::move(scene), hash, raster);
    return raster;
}

SharedRasters sharedRasters() {
    return RastersInUse::instance().count();
}

}  // namespace varnelt::inline platform
