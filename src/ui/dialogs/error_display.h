#pragma once

#include <string>

#include "context/errors.h"
#include "platform/core/result.h"

namespace varnelt::ui {

/// A popup of its own, above everything on the overlay, with one "Close" button, which the back key presses.
///
///     ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_STAMP);
struct ErrorDisplay : context::ErrorTable {
    /// Replaces the text of a popup that is still up.
    static void show(context::ErrorModel error) { showMisc(std::string(error.text)); }
    static void showMisc(std::string text);
    /// `error`, unless the failure has words of its own for the user (a secure connection refused for its
    /// certificate, which `refusal` names).
    static void show(context::ErrorModel error, const std::string& refusal) {
        refusal.empty() ? show(error) : showMisc(refusal);
    }
    /// What a failed write of the user's work tells: that the disk is full, or that saving failed.
    static void showSavingError(const Error& error) {
        show(error.code == ErrorCode::NoSpace ? NOT_ENOUGH_FREE_SPACE : ERROR_SAVING);
    }
    static void hide();
    static bool visible();
};

}  // namespace varnelt::ui
