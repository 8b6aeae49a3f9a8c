#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/storage/path.h"

/// The developer's way to try the meme gallery without the service: with "work_offline" set in the gallery's
/// settings, the meme listing is the file "meme_gallery.json" in the folder "meme offline" on the user's desktop, and
/// its entries name their pictures in the same folder. The switch is off unless the settings turn it on.
namespace varnelt::online {

/// Whether the switch is on.
bool offlineSwitch();
/// The folder, while the switch is on.
std::optional<Path> offlineFolder();
/// The address of the file `name` in the folder: "file://" and its absolute path. None while the switch is off, or
/// for a name that would leave the folder.
std::optional<std::string> offlineAddress(std::string_view name);
/// Whether `address` is one of those, whatever the switch says.
bool isOfflineAddress(std::string_view address);
/// Reads the file that an offline address names, later. Fails while the switch is off, and for any address that does
/// not name a file inside the folder.
void readOffline(std::string_view address, Callback<Result<Bytes>> done);

}  // namespace varnelt::online
