#include "online/api/offline.h"

#include "online/settings/service_settings.h"
#include "platform/host/device.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::online {
namespace {

constexpr std::string_view SCHEME = "file://";

}  // namespace

bool offlineSwitch() {
    return ServiceSettings::instance().gallery.workOffline;
}

std::optional<Path> offlineFolder() {
    if (!offlineSwitch()) return std::nullopt;
    return folders().home / "Desktop" / "meme offline";
}

std::optional<std::string> offlineAddress(std::string_view name) {
    const auto folder = offlineFolder();
    if (!folder) return std::nullopt;
    const auto file = pathInside(*folder, name);
    if (!file) return std::nullopt;
    // The path goes in without percent-encoding; `readOffline` gets it back by cutting off the
    // same prefix.
    return std::string(SCHEME) + file->string();
}

bool isOfflineAddress(std::string_view address) {
    return address.starts_with(SCHEME);
}

void readOffline(std::string_view address, Callback<Result<Bytes>> done) {
    const auto folder = offlineFolder();
    // Normalizing resolves dot segments: with the folder "/d/m", "/d/m/../x" becomes "/d/x", which
    // is "../x" relative to the folder and so leaves it.
    const Path file = isOfflineAddress(address) ? Path(address.substr(SCHEME.size())).lexically_normal() : Path();
    // The address is ours, but it came back through a listing: it must still name a file in the folder.
    const Result<Path> inside = folder && file.is_absolute()
                                    ? pathInside(*folder, file.lexically_relative(folder->lexically_normal()).string())
                                    : Result<Path>(Error{ErrorCode::Invalid, "Not an offline address"});
    if (!inside) {
        return loop().post(std::move(done),
                           Result<Bytes>(Error{ErrorCode::Invalid, "Not a file of the offline meme folder"}));
    }
    files().read(*inside, std::move(done));
}

}  // namespace varnelt::online
