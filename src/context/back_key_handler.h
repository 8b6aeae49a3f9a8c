#pragma once

#include <optional>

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

}  // namespace varnelt::context
