/*
 * Keeps a list of open pop-ups for the whole runtime, in the order they were added, and searches
 * it from the end for the back key. Entries hold their view weakly, and are dropped on the next
 * call after it dies or its callback is cancelled.
 */
#include "context/back_key_handler.h"

#include <vector>

#include "platform/display/sprite.h"
#include "platform/runtime.h"

namespace varnelt::context {
namespace {

struct PopUp {
    std::weak_ptr<DisplayObject> view;
    Callback<> close;
};

struct PopUps {
    std::vector<PopUp> open;
};

/// On the stage, and nothing that holds it hidden.
bool inView(const DisplayObject& popUp) {
    if (!popUp.onStage()) return false;
    for (const DisplayObject* at = popUp.parent(); at; at = at->parent()) {
        if (!at->visible()) return false;
    }
    return true;
}

/// Without those that have closed for good.
std::vector<PopUp>& stillOpen() {
    auto& open = runtime().instanceOf<PopUps>().open;
    std::erase_if(open, [](const PopUp& popUp) { return popUp.view.expired() || !popUp.close.active(); });
    return open;
}

}  // namespace

void BackKeyPopUps::add(const std::shared_ptr<DisplayObject>& popUp, Callback<> close) {
    stillOpen().push_back({popUp, std::move(close)});
}

bool BackKeyPopUps::closeLatest() {
    auto& open = stillOpen();
    for (auto popUp = open.rbegin(); popUp != open.rend(); ++popUp) {
        // Never null: `stillOpen` has just dropped the expired views.
        const auto view = popUp->view.lock();
        if (!inView(*view)) continue;
        // A copy, because closing may add or drop entries and so destroy the one in the list.
        const Callback<> close = popUp->close;
        close();
        return true;
    }
    return false;
}

}  // namespace varnelt::context
