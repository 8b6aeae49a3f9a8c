#pragma once

namespace varnelt::context {

/// A second base for a mediator whose screen does more on the back key than have its mediator removed.
/// Which screen gets the key is decided in one place, `app/back_key.cpp`.
class BackKeyHandler {
public:
    virtual void onBackKey() = 0;

protected:
    ~BackKeyHandler() = default;
};

}  // namespace varnelt::context
