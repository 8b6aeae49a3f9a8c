#pragma once

#include <string_view>

#include "mvc/actors.h"

namespace varnelt::app {

inline constexpr mvc::Notification<> BACK_TAP{"SystemProxyBackTap"};

/// Turns the stage's back key into `BACK_TAP`.
class SystemProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "SystemProxy";
    SystemProxy() : Proxy(NAME) {}

protected:
    void onRegister() override;
};

void registerBackKey(mvc::Facade& facade);

}  // namespace varnelt::app
