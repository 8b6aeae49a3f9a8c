/*
 * Stores a view's named values as text or double and connects them to the view that owns them. A
 * description fills the store silently, after which the view gets one `onData`; later setters
 * raise an event that ends in `onDataChange`. The `View` methods that need the full `ViewData`
 * type are defined here too, along with the passing of notifications down the tree.
 */
#include "ui/view/view_data.h"

#include <algorithm>

#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "ui/view/view.h"

namespace varnelt::ui {

void ViewData::build(const context::ViewProps::Items& items) {
    for (const auto& [key, item] : items) {
        if (item.type == "number" || item.type == "int") {
            const double number = context::parseNumber(item.value).value_or(0);
            // Both kinds are stored as double, so `getNumber` reads either: "12.7" gives 12 as
            // "int" and 12.7 as "number". Text that does not parse gives 0.
            values_[key] = item.type == "int" ? toInt(number) : number;
        } else {
            values_[key] = item.value;
        }
    }
}

void ViewData::setValue(const std::string& key, Value value) {
    // Stored before the event, so that a listener reads the new value. Setting an equal value
    // raises it too.
    values_[key] = std::move(value);
    dispatch(CHANGE, key);
}

ViewData::Value ViewData::getValue(const std::string& key) const {
    const auto found = values_.find(key);
    // An empty `Value` holds a string, the variant's first alternative, which is why `getNumber`
    // turns an absent key into 0.
    return found == values_.end() ? Value{} : found->second;
}

std::string ViewData::getString(const std::string& key) const {
    const Value value = getValue(key);
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "";
}

double ViewData::getNumber(const std::string& key) const {
    const Value value = getValue(key);
    return std::holds_alternative<double>(value) ? std::get<double>(value) : 0;
}

int ViewData::getInt(const std::string& key) const {
    return toInt(getNumber(key));
}

BitmapData ViewData::getBitmapData(const std::string& key) const {
    return context::Resources::instance().getBitmapData(getString(key));
}

ViewData& View::initData() {
    if (!data_) {
        data_ = std::make_shared<ViewData>();
        // Connected once, when the store is made, so every later setter reaches `onDataChange`.
        listen(*data_, ViewData::CHANGE, [this](const std::string& key) { onDataChange(key); });
    }
    return *data_;
}

void View::describeAs(std::string_view viewId) {
    const std::optional<context::ViewProps> props = context().resources().getViewProps(viewId);
    if (!props) return;
    if (!props->data.empty()) {
        initData().build(props->data);
        // Runs before position and bounds are set, so an override must not rely on them yet.
        onData();
    }
    setPosition(props->position);
    setBounds(props->width.value_or(MEASURED), props->height.value_or(MEASURED));
}

void View::notify(const mvc::Notification<>& note) {
    const auto alive = shared_from_this();
    // Works on the children first, at every level, so the deepest views hear a note before those
    // that contain them.
    forEachChild([&](View& child) { child.notify(note); });
    if (std::ranges::count(listNotificationInterests(), note.name()) > 0) onNotification(note);
}

}  // namespace varnelt::ui
