#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "context/back_key_handler.h"
#include "gallery/root/gallery_root.h"
#include "ui/view/view.h"

namespace varnelt::gallery {

enum class RateAnswer { LATER, NEVER, RATE };

/// What RATE IT says when it cannot open the store page.
inline constexpr std::string_view NO_STORE_PAGE =
    "There is no store page to rate Varnelt on: services.ini names none under [store].";
inline constexpr std::string_view NO_BROWSER = "This device cannot open the store page.";

/// Asks for a rating in the app store, over everything, until one of its three buttons is tapped. It fades in after a
/// moment, and takes no touches until it shows.
class RateBoxView : public ui::View {
public:
    static constexpr Event<RateAnswer> ANSWER{"ratebox"};

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
};

/// It goes, and the box with it, at the first answer. The back key answers LATER.
class RateBoxMediator : public ScreenMediator<RateBoxView>, public context::BackKeyHandler {
public:
    static constexpr std::string_view NAME = "RateBoxMediator";

    explicit RateBoxMediator(std::shared_ptr<RateBoxView> view) : ScreenMediator(NAME, std::move(view)) {}

    void onBackKey() override { answered(RateAnswer::LATER); }

protected:
    void onRegister() override;

private:
    void answered(RateAnswer answer);
};

/// Does what the rating question's answer asks: NEVER silences the box for good, RATE IT opens the app's store page,
/// LATER only counts. Each is logged under `category`, "ratebox 1" for the rate box.
void carryOutRateAnswer(mvc::Facade& facade, RateAnswer answer, const std::string& category);

/// Counts a return from the editor after a save, and shows the box on every fifth until the user says never.
void showRateBoxWhenDue(mvc::Facade& facade);

}  // namespace varnelt::gallery
