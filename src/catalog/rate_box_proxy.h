#pragma once

#include "mvc/actors.h"

namespace varnelt::context {
class SharedStorage;
}

namespace varnelt::catalog {

/// Decides when the gallery invites the user to rate the app. The count goes on from run to run.
class RateBoxProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "RateBoxProxy";

    explicit RateBoxProxy(context::SharedStorage& settings) : Proxy(NAME), settings_(settings) {}

    /// Counts one return from the editor after a save. True for every fifth, until the user has chosen "never".
    [[nodiscard]] bool showBox();
    void setNever(bool never);

private:
    context::SharedStorage& settings_;
};

}  // namespace varnelt::catalog
