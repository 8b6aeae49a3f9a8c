/*
 * Keeps one selected member among grouped buttons: a tap on an unselected member goes to `choose`,
 * which deselects the old one, selects the new one and then announces it.
 */
#include "ui/buttons/interactive_group.h"

#include <algorithm>

namespace varnelt::ui {

// Members come by value: the one given may be the group's own `selected_`, which a deselect clears.
// NOLINTBEGIN(performance-unnecessary-value-param)

void InteractiveGroup::add(Member member) {
    listen(*member, InteractiveViewEvent::SELECT, [this](const std::shared_ptr<SimpleButton>& tapped) {
        if (tapped->isSelected()) return dispatch(InteractiveGroupEvent::RESELECT, tapped->shared<IIGroupable>());
        choose(tapped->shared<IIGroupable>());
    });
    member->setInGroup(true);
    members_.push_back(member);
    // A member that arrives selected takes over from the current selection; `select` suffices
    // because its own state is already set.
    if (member->isSelected()) select(std::move(member));
}

void InteractiveGroup::remove(Member member) {
    const auto found = std::ranges::find(members_, member);
    if (found == members_.end()) return;
    const auto next = members_.erase(found);
    // Cleared first, so that the `choose` below does not deselect the member that has just left.
    if (selected_ == member) selected_.reset();
    member->setInGroup(false);
    unlisten(*member);
    // Runs whichever member was removed: from A, B, C, removing B chooses C, and removing C
    // chooses B.
    if (!members_.empty()) choose(next == members_.end() ? members_.back() : *next);
}

void InteractiveGroup::choose(Member member) {
    quietSelect(member);
    dispatch(InteractiveGroupEvent::SELECT, member);
}

void InteractiveGroup::clear() {
    scope().cancel();
    members_.clear();
    selected_.reset();
}

void InteractiveGroup::select(Member member) {
    deselect();
    selected_ = member;
    dispatch(InteractiveGroupEvent::SELECT, member);
}

void InteractiveGroup::quietSelect(Member member) {
    deselect();
    selected_ = member;
    member->select(true);
}

// NOLINTEND(performance-unnecessary-value-param)

void InteractiveGroup::deselect() {
    // The selection is emptied before the member is told, so code that reacts to it finds none.
    if (const Member previous = std::exchange(selected_, nullptr)) previous->select(false);
}

}  // namespace varnelt::ui
