#pragma once

#include <memory>
#include <string>

#include "context/back_key_handler.h"
#include "mvc/actors.h"
#include "platform/core/scope.h"

namespace varnelt::inline platform {
class WebView;
class Bitmap;
}  // namespace varnelt::inline platform

namespace varnelt::ui {
class RegularButton;
class View;
}  // namespace varnelt::ui

namespace varnelt::gallery {

/// The whole step of getting the user's Instagram photos: the login page while no usable token is known, then the
/// fetch behind a progress box. Only an answer at the exact redirect address with the `state` that was sent logs in.
class InstagramLoginMediator final : public mvc::Mediator, public context::BackKeyHandler {
public:
    static constexpr std::string_view NAME = "InstagramLoginMediator";
    InstagramLoginMediator() : Mediator(NAME) {}

    void onBackKey() override { facade().removeMediator(NAME); }
    /// Showing the login page.
    bool loggingIn() const { return webView_ != nullptr; }

protected:
    void onRegister() override;
    void onRemove() override;

private:
    void showLogin();
    void pageLoaded();
    void closeLogin();
    void fetch();

    std::shared_ptr<WebView> webView_;
    std::shared_ptr<Bitmap> backdrop_;
    std::shared_ptr<ui::RegularButton> cancel_;
    std::string redirect_;
    std::string state_;
};

/// The view that social pickers and the login lie on: the editor's root while the editor is open, else the gallery's.
ui::View* socialHostView(mvc::Facade& facade);

/// The Facebook and Instagram sources' commands, from the source buttons to the picked photo.
void registerSocial(mvc::Facade& facade);

}  // namespace varnelt::gallery
