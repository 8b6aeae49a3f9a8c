#pragma once

#include <memory>
#include <string_view>

#include "mvc/notification.h"
#include "platform/core/object.h"

namespace varnelt::context {

/// Names a kind of view model, and so the builder that makes it.
struct ViewModelKey {
    std::string_view name;

    friend constexpr bool operator==(ViewModelKey, ViewModelKey) = default;
};

/// The starting values of a panel or widget, built afresh from the editor's selection for every request.
class ViewModel {
public:
    explicit ViewModel(ViewModelKey key) : key_(key) {}
    virtual ~ViewModel() = default;

    ViewModelKey getKey() const { return key_; }

private:
    ViewModelKey key_;
};

/// The answer to a request, which `setModel` hands over: the model, or null.
struct ViewModelRequestEvent {
    static constexpr Event<std::shared_ptr<ViewModel>> COMPLETE{"ViewModelRequestEventComplete"};
};

/// A view's question for a model. Whoever has a builder for the key answers before the notification returns.
struct ViewModelRequest {
    ViewModelKey key;
    Callback<std::shared_ptr<ViewModel>> setModel;
};

inline constexpr mvc::Notification<ViewModelRequest> REQUEST_IVMODEL{"ContextRequestIVModel"};

}  // namespace varnelt::context
