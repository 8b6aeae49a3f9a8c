#pragma once

#include <memory>
#include <optional>

#include "platform/core/scope.h"

namespace varnelt::inline platform {
class DisplayObject;
}

namespace varnelt::context {

/// A second base for a mediator whose screen does more on the back key than have its mediator removed.
/// Which screen gets the key is decided in one place, `app/back_key.cpp`.
class BackKeyHandler {
public:
    virtual void onBackKey() = 0;

protected:
    ~BackKeyHandler() = default;
};

/// A second base for the mediator of the editor's menu bar: the back key steps back by the menu type that shows.
class BackKeyMenu {
public:
    /// None until the first type shows.
    virtual std::optional<int> currentType() const = 0;
    /// What a tap on the item `id` does.
    virtual void selectItem(int id) = 0;

protected:
    ~BackKeyMenu() = default;
};

/// The pop-ups that no mediator stands for (the news, the template chooser's help, the editor panels' small pop-ups)
/// while they are open: the back key
/// closes the latest that opened before the screens beneath hear of it.
class BackKeyPopUps {
public:
    /// `close` answers the back key while `popUp` lies on the stage, in a parent that shows, until `close` is
    /// cancelled. The pop-up's scope ends it when it is destroyed; one that only hides when it closes cancels it then.
    /// The pop-up itself may be hidden behind a picture of itself while it opens.
    static void add(const std::shared_ptr<DisplayObject>& popUp, Callback<> close);
    /// Closes the latest pop-up that is open, and says whether there was one.
    static bool closeLatest();
};

}  // namespace varnelt::context
