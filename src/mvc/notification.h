#pragma once

#include <string_view>

#include "platform/core/object.h"

namespace varnelt::mvc {

/// A message on the bus, with the type of its body. The name is for the table and for traces; each is declared once.
///
///     inline constexpr mvc::Notification<LayoutChoice> LAYOUT_SELECT{"TemplateLayoutViewSelect"};
template <class Body = void>
struct Notification {
    constexpr explicit Notification(std::string_view name) : event(name) {}
    constexpr std::string_view name() const { return event.name; }

    Event<Body> event;
};

}  // namespace varnelt::mvc
