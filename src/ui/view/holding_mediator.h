#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "mvc/actors.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// A mediator that does nothing but hold a screen: it lists no interests, and its removal takes the view off its
/// parent (a parent view destroys it then, a plain container does not), or closes it when `closes` is set. Given an
/// event, it also removes itself when the view raises it.
template <class V>
class HoldingMediator : public mvc::ViewMediator<V> {
public:
    /// Whether removal destroys the view, or only takes it off.
    bool closes() const { return closes_; }

protected:
    HoldingMediator(std::string_view name, std::shared_ptr<V> view, const Event<>* leaveOn = nullptr,
                    bool closes = false)
        : mvc::ViewMediator<V>(name, std::move(view)), leaveOn_(leaveOn), closes_(closes) {}

    void onRegister() override {
        if (!leaveOn_) return;
        this->listen(this->view(), *leaveOn_, [this] { this->facade().removeMediator(this->name()); });
    }

    void onRemove() override {
        if (leaveOn_) this->unlisten(this->view(), *leaveOn_);
        if constexpr (std::is_base_of_v<View, V>) {
            if (closes_) return this->view().close();
            // As anywhere, a parent view destroys what it lets go of, unless that is persistent.
            if (const auto parent = this->view().parentView()) return parent->removeView(this->view());
        }
        if (this->view().parent()) this->view().removeFromParent();
    }

private:
    const Event<>* leaveOn_;
    bool closes_;
};

}  // namespace varnelt::ui
