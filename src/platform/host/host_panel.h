#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/display/sprite.h"

namespace varnelt::inline platform {

class TextField;

/// The plain screens that the host itself lays over the app (the web view's rectangle, the camera's viewfinder):
/// sized from the stage, since the host knows nothing of the app's units. Private to the platform.
namespace host_panel {

/// A length of `units` on a stage whose shorter side is 720.
double scaled(double units);

/// A rectangle of `fill` that takes every touch inside it.
std::shared_ptr<Sprite> make(const Rect& area, Color fill);

/// Centred in `area`, wrapped to its width.
std::shared_ptr<TextField> addMessage(Sprite& panel, const Rect& area, const std::string& text, Color color);

/// A labelled button centred on `centre`; `tapped` runs on each click, for as long as `owner` lasts.
std::shared_ptr<Sprite> addButton(Sprite& panel, Point centre, const std::string& label, Object& owner,
                                  std::function<void()> tapped);

/// The back key, as the host's keys and the test driver press it: the latest host screen that took it gets it, and
/// the app only when none did.
void pressBackKey();

/// Until `pressed` is cancelled, the back key runs it instead of reaching the app.
void takeBackKey(Callback<> pressed);

}  // namespace host_panel
}  // namespace varnelt::inline platform
