#pragma once

#include <memory>
#include <string_view>

#include "mvc/actors.h"

namespace varnelt::app {

/// Catches the stage's back key, so that the key alone never closes the app, and raises `BACK_TAP`.
class SystemModel : public Object {
public:
    static constexpr Event<> BACK_TAP{"SystemModelBackTap"};
    /// Declared, and never raised.
    static constexpr Event<> INIT{"SystemModelInit"};

    SystemModel();
};

/// Puts the model's back key on the bus.
class SystemProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "SystemProxy";
    static constexpr mvc::Notification<> BACK_TAP{"SystemProxyBackTap"};
    /// Nothing sends it.
    static constexpr mvc::Notification<> INIT{"SystemProxyInit"};

    explicit SystemProxy(std::shared_ptr<SystemModel> model) : Proxy(NAME), model_(std::move(model)) {}

    SystemModel& model() const { return *model_; }

protected:
    void onRegister() override;
    void onRemove() override { unlisten(*model_); }

private:
    std::shared_ptr<SystemModel> model_;
};

/// The rows of `BACK_TAP` and `INIT`.
void registerBackKey(mvc::Facade& facade);

}  // namespace varnelt::app
