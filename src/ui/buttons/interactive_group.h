#pragma once

#include <memory>
#include <vector>

#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

struct InteractiveGroupEvent {
    /// Carries the member that is now selected.
    static constexpr Event<std::shared_ptr<IIGroupable>> SELECT{"InteractiveGroupEvent.Select"};
    /// The selected member was tapped again. Only a member that stays enabled while it is selected can be.
    static constexpr Event<std::shared_ptr<IIGroupable>> RESELECT{"InteractiveGroupEvent.Reselect"};
};

/// A radio group: at most one member is selected. Meant as a plain member of the panel that makes the buttons.
class InteractiveGroup : public Object {
public:
    using Member = std::shared_ptr<IIGroupable>;

    /// The group does not hear the taps of a member that already has a `SELECT` listener.
    void add(Member member);
    /// The member that takes its place, or else the last one, is then selected and announced.
    void remove(Member member);
    /// Forgets the members and the selection without telling them.
    void clear();

    /// Selects `member` and announces it, as a tap does.
    void choose(Member member);
    /// Deselects the selection, records `member` and announces it. The caller has selected the member itself.
    void select(Member member);
    /// Selects `member` and announces nothing: for showing the current state.
    void quietSelect(Member member);
    void deselect();

    /// Null when there is none.
    const Member& selected() const { return selected_; }
    const std::vector<Member>& members() const { return members_; }

private:
    std::vector<Member> members_;
    Member selected_;
};

}  // namespace varnelt::ui
