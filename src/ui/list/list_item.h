#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"

namespace varnelt::ui {

/// One item of a list model, whatever its type. Lists tell items apart by identity; a cell gets its own back with
/// `as`, which checks the type.
class ListItem {
public:
    ListItem() = default;
    template <class T>
    requires(!std::is_const_v<T>) ListItem(std::shared_ptr<T> item) : item_(std::move(item)), type_(&typeid(T)) {}

    /// Null unless the item was given as a `T`.
    template <class T>
    std::shared_ptr<T> as() const {
        return type_ && *type_ == typeid(T) ? std::static_pointer_cast<T>(item_) : nullptr;
    }

    explicit operator bool() const { return item_ != nullptr; }
    friend bool operator==(const ListItem& a, const ListItem& b) { return a.item_ == b.item_; }

private:
    std::shared_ptr<void> item_;
    const std::type_info* type_ = nullptr;
};

using ListModel = std::vector<ListItem>;

template <class T>
ListModel listModelOf(const std::vector<std::shared_ptr<T>>& items) {
    return {items.begin(), items.end()};
}

/// What a touch list does to the cell or row under the finger.
class ListEntry : public Object {
public:
    /// The pressed and the released look.
    virtual void press() = 0;
    virtual void release() = 0;
    virtual bool selected() const = 0;
    virtual ListItem getData() const = 0;
};

}  // namespace varnelt::ui
