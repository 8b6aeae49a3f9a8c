#pragma once

#include <map>
#include <string>
#include <variant>

#include "context/resources/view_props.h"
#include "platform/core/object.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::ui {

struct ViewDataEvent {
    /// With the key that changed.
    static constexpr Event<std::string> CHANGE{"ViewDataEventChange"};
};

/// Typed values that a view carries. A key that is absent, or holds the other kind of value, reads as "" or 0.
class ViewData : public Object {
public:
    using Value = std::variant<std::string, double>;

    /// Raised by every setter, with the key.
    static constexpr Event<std::string> CHANGE = ViewDataEvent::CHANGE;

    /// Stores a description's items, each as its type says, and raises nothing.
    void build(const context::ViewProps::Items& items);

    void setValue(const std::string& key, Value value);
    void setString(const std::string& key, std::string text) { setValue(key, std::move(text)); }
    void setNumber(const std::string& key, double number) { setValue(key, number); }
    void setInt(const std::string& key, int whole) { setNumber(key, whole); }

    Value getValue(const std::string& key) const;
    std::string getString(const std::string& key) const;
    double getNumber(const std::string& key) const;
    int getInt(const std::string& key) const;
    /// The interface picture that the value names.
    BitmapData getBitmapData(const std::string& key) const;

private:
    std::map<std::string, Value> values_;
};

}  // namespace varnelt::ui
