/*
 * Turns the bytes of a package into an open archive and a parsed theme, and tells the outcome on a
 * later turn. Opening stops at the first step that fails, and its error decides which message the
 * user gets. Once a package is open, its own assets can be added to the catalog lists.
 */
#include "document/template_loader_proxy.h"

#include <new>

#include "catalog/lists/list_proxies.h"
#include "context/errors.h"
#include "document/notifications.h"
#include "document/package/package_bounds.h"
#include "document/package/theme.h"
#include "document/template_proxy.h"
#include "platform/core/trace.h"
#include "platform/storage/zip_archive.h"
#include "platform/time/event_loop.h"

namespace varnelt::document {

void TemplateLoaderProxy::loadBytes(Bytes bytes) {
    // Opening may answer at once; those who wait are told on a later turn all the same.
    loop().post(pending([this, bytes = std::move(bytes)]() mutable {
        Result<void> opened;
        try {
            // Running out of memory here is turned into the same error as a package past its
            // bounds, so both show the same message.
            opened = open(std::move(bytes));
        } catch (const std::bad_alloc&) {
            opened = Error{ErrorCode::TooLarge, "memory ran out reading the package"};
        }
        if (!opened) {
            trace("Template: " + opened.error().message);
            const bool tooLarge = opened.error().code == ErrorCode::TooLarge;
            const EditorErrorEvent error{tooLarge ? context::EditorErrorMessage::TOO_LARGE
                                                  : context::EditorErrorMessage::BACKGROUND_LOAD};
            // The store tells it, once, whatever else of the opening fails after.
            if (const auto store = proxy<TemplateProxy>()) return store->fail(error);
            return sendNotification(TEMPLATE_ERROR_BUILD, error);
        }
        sendNotification(TEMPLATE_LOAD_COMPLETE);
    }));
}

Result<void> TemplateLoaderProxy::open(Bytes bytes) {
    auto archive = ZipArchive::open(std::move(bytes));
    if (!archive) return archive.error();
    const auto package = std::make_shared<ZipArchive>(std::move(*archive));
    auto theme = Theme::read(*package);
    if (!theme) return theme.error();
    const Result<double> pixels = checkPackage(**theme, *package);
    if (!pixels) return pixels.error();
    // The members change only after every check has passed, so a refused package leaves the
    // earlier values as they were, never a new archive beside an old theme.
    package_ = package;
    theme_ = std::move(*theme);
    picturePixels_ = *pixels;
    return {};
}

void TemplateLoaderProxy::loadTemplateAssets() const {
    // All three lists must be registered; if one is absent, nothing is added to the others either.
    const bool listed = facade().hasProxy(catalog::StampListProxy::NAME) &&
                        facade().hasProxy(catalog::CutoutListProxy::NAME) &&
                        facade().hasProxy(catalog::CalloutsListProxy::NAME);
    if (theme_ && listed) catalog::loadTemplateAssets(facade(), theme_->root(), package_);
}

void TemplateLoaderProxy::onRemove() {
    package_.reset();
    theme_.reset();
}

}  // namespace varnelt::document
