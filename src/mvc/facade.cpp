/*
 * Carries a notification first to the command registered for its name and then to the event's
 * listeners, and keeps proxies and mediators by name. Commands and registrants get their facade
 * pointer here, after construction, and their scopes are tied to the facade's. Registration and
 * removal each follow a fixed order, because `onRegister` and `onRemove` may call back into the
 * facade.
 */
#include "mvc/facade.h"

#include <stdexcept>

#include "mvc/actors.h"
#include "platform/core/trace.h"

namespace varnelt::mvc {

// A constructor runs before the pointer is set, so a call from there throws; `execute` and
// `onRegister` may use it.
Facade& Notifier::facade() const {
    if (!facade_) throw std::logic_error("The facade was asked for before registration");
    return *facade_;
}

Facade::~Facade() {
    // Waiting commands go first, while everything that they hold on to is still whole.
    scope().end();
}

void Facade::sendNotification(const Notification<>& notification) {
    runCommandFor(notification.event, nullptr);
    dispatch(notification.event);
}

void Facade::attach(Command& command, std::string_view notificationName) {
    command.facade_ = this;
    command.notificationName_ = notificationName;
    command.scope().endWith(scope());
}

void Facade::setCommand(const EventType& notification, const std::type_info& type, Runner run) {
    // The key is a view, so the notification's name must outlive the table, as that of an `inline
    // constexpr` notification does.
    commands_.insert_or_assign(notification.name, CommandRow{notification, &type, run});
}

const std::type_info* Facade::commandType(std::string_view name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : found->second.type;
}

void Facade::runCommandFor(const EventType& notification, const void* body) {
    trace(notification.name);
    const auto found = commands_.find(notification.name);
    if (found == commands_.end()) return;
    const CommandRow row = found->second;
    // The runner casts the untyped pointer back to the body type it was registered with, so a
    // mismatch must stop here.
    if (row.notification != notification) {
        throw std::logic_error(std::string(notification.name) + " is declared with two different bodies");
    }
    row.run(*this, notification.name, body);
}

std::vector<std::string_view> Facade::commandNames() const {
    std::vector<std::string_view> names;
    for (const auto& [name, row] : commands_) names.push_back(name);
    return names;
}

void Facade::registerProxy(const std::shared_ptr<Proxy>& proxy) {
    removeProxy(proxy->name());
    enrol(proxies_, proxy);
}

void Facade::registerMediator(const std::shared_ptr<Mediator>& mediator) {
    if (!hasMediator(mediator->name())) enrol(mediators_, mediator);
}

void Facade::removeProxy(std::string_view name) {
    remove(proxies_, name);
}

void Facade::removeMediator(std::string_view name) {
    remove(mediators_, name);
}

void Facade::enrol(Registry& registry, const std::shared_ptr<Registrant>& registrant) {
    registry.insert_or_assign(registrant->name(), registrant);
    // Set before `onRegister`, where `handle` needs the facade.
    registrant->facade_ = this;
    registrant->scope().endWith(scope());
    registrant->onRegister();
}

void Facade::remove(Registry& registry, std::string_view name) {
    const auto found = registry.find(name);
    if (found == registry.end()) return;
    // This copy keeps the object alive past the erase, and with it `name`, which may be a view of
    // the object's own name.
    const auto registrant = std::static_pointer_cast<Registrant>(found->second);
    registry.erase(found);
    // Listening ends first, so that nothing `onRemove` sends comes back to this object.
    registrant->unlisten(*this);
    registrant->onRemove();
    registrant->scope().end();
}

std::shared_ptr<Object> Facade::find(const Registry& registry, std::string_view name) {
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

}  // namespace varnelt::mvc
