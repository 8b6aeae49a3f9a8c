/*
 * Gathers the fixed English texts for failures in two sets of compile-time constants. `ErrorTable`
 * pairs each text with a key, while `EditorErrorMessage` holds bare strings, so the two are not
 * interchangeable where an `ErrorModel` is expected.
 */
#pragma once

#include <string_view>

namespace varnelt::context {

/// A failure that the user is told of in fixed words.
struct ErrorModel {
    // Both members are views that own nothing. The table fills them from literals, which last as
    // long as the program; a model made from a temporary string would be left dangling.
    std::string_view key;
    std::string_view text;

    // Compares key and text alike, by content, so two models with one key but different words are
    // not equal.
    friend constexpr bool operator==(ErrorModel, ErrorModel) = default;
};

/// What `ui::ErrorDisplay` shows. It inherits these names.
struct ErrorTable {
    // Words the user can act on, with no technical cause. A caller that needs the cause has to
    // keep it elsewhere, as a model has no room for it.
    static constexpr ErrorModel NO_CONNECTION{
        "ErrorDisplayNoConnection",
        "No connection with the server. Check your internet connection or try again later."};
    static constexpr ErrorModel NOT_ENOUGH_FREE_SPACE{"ErrorDisplayNotEnoughFreeSpace", "Not enough free disk space."};
    static constexpr ErrorModel ERROR_LOADING_GALLERY{"ErrorDisplayErrorLoadingGallery",
                                                      "There was an error loading the gallery."};
    // The line break splits the message in two: what is missing, then where the help is.
    static constexpr ErrorModel INSTAGRAM_NOT_SET_UP{
        "ErrorDisplayInstagramNotSetUp", "Instagram is not set up.\nThe README says how, under Outside services."};
    static constexpr ErrorModel FACEBOOK_NOT_SET_UP{
        "ErrorDisplayFacebookNotSetUp", "Facebook is not set up.\nThe README says how, under Outside services."};
    static constexpr ErrorModel ERROR_LOADING_DOWNLOADS{"ErrorDisplayErrorLoadingDownloads",
                                                        "There was an error loading the downloads."};
    static constexpr ErrorModel ERROR_DOWNLOADING_TEMPLATE{"ErrorDisplayErrorDownloadingTemplate",
                                                           "There was an error while trying to download."};
    // This and the next five name the kind of asset that failed, but not which one. A new kind of
    // asset needs its own entry to be told apart.
    static constexpr ErrorModel ERROR_LOADING_STAMP{"ErrorDisplayErrorLoadingStamp", "Error loading stamps."};
    static constexpr ErrorModel ERROR_LOADING_CUTOUT{"ErrorDisplayErrorLoadingCutout", "Error loading cutout."};
    static constexpr ErrorModel ERROR_LOADING_CALLOUT{"ErrorDisplayErrorLoadingCallout", "Error loading callout."};
    static constexpr ErrorModel ERROR_LOADING_FRAME{"ErrorDisplayErrorLoadingFrame", "Error loading frame."};
    static constexpr ErrorModel ERROR_LOADING_FONT{"ErrorDisplayErrorLoadingFont", "Error loading font."};
    static constexpr ErrorModel ERROR_LOADING_PATTERN{"ErrorDisplayErrorLoadingPattern", "Error loading pattern."};
    static constexpr ErrorModel ERROR_IMPORTING_IMAGE{"ErrorDisplayErrorImportingImage", "Error importing image."};
    // Concerns text being drawn, unlike `ERROR_LOADING_FONT`, which is about fetching the font.
    static constexpr ErrorModel ERROR_DRAWING_TEXT{"ErrorDisplayErrorDrawingText",
                                                   "There was an error with the font for this text."};
    static constexpr ErrorModel ERROR_SAVING{"ErrorDisplayErrorSaveing", "Error saving..."};
    // Speaks of one addition that does not fit; `PICTURE_TOO_LARGE_TO_SAVE` speaks of the picture
    // as it already stands, and so tells the user how to shrink it.
    static constexpr ErrorModel PICTURE_FULL{
        "ErrorDisplayPictureFull", "There is no room for this in the picture: it would grow too large to open again."};
    static constexpr ErrorModel PICTURE_TOO_LARGE_TO_SAVE{
        "ErrorDisplayPictureTooLargeToSave",
        "This picture has grown too large to open again. Make a layer smaller, or remove one, and save again."};
};

/// Why a template could not be built.
struct EditorErrorMessage {
    // Each of the messages down to `COMPOUND_LOAD` names the part of the template whose loading
    // failed.
    static constexpr const char* BACKGROUND_LOAD = "There was an error while loading the background!";
    static constexpr const char* MASK_LOAD = "There was na error while loading a face mask!";
    static constexpr const char* FONT_LOAD = "There was an error while loading a font!";
    static constexpr const char* PATTERN_LOAD = "There was an error while loading a pattern!";
    static constexpr const char* STAMP_LOAD = "There was an error while loading a stamp!";
    static constexpr const char* FRAME_LOAD = "There was an error while loading a frame!";
    static constexpr const char* COMPOUND_LOAD = "There was na error while loading a compound overlay!";
    // Not a loading failure: here the size of the template itself is the reason.
    static constexpr const char* TOO_LARGE = "This template is too large to open.";
};

}  // namespace varnelt::context
