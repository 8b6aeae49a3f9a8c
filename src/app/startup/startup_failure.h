#pragma once

#include <string_view>

#include "mvc/actors.h"
#include "platform/core/result.h"

namespace varnelt::app {

/// Covers the stage with why the app cannot start. Its button and the back key exit with a failure.
/// It uses no picture, since the pictures may be what is missing.
class StartupFailureMediator : public mvc::Mediator {
public:
    static constexpr std::string_view NAME = "StartupFailureMediator";
    explicit StartupFailureMediator(Error error) : Mediator(NAME), error_(std::move(error)) {}

protected:
    void onRegister() override;

private:
    Error error_;
};

}  // namespace varnelt::app
