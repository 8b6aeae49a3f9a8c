#pragma once

namespace varnelt::ui {

/// A spinner in the middle of the screen. While it shows, nothing on the stage takes touches, dialogs included.
struct GeneralPreloader {
    static void show();
    /// Harmless while it is not shown.
    static void hide();
};

}  // namespace varnelt::ui
