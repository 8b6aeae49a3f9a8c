#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "mvc/notification.h"
#include "platform/core/object.h"

namespace varnelt::mvc {

class Command;
class Mediator;
class Proxy;
class Registrant;

/// The bus, and the registry of commands, proxies and mediators. Its scope is the app's.
///
/// Sending is synchronous and re-entrant: the name's command, and then every interested mediator, has run when it
/// returns. A name that nobody takes is silent, and so is removing what is not registered.
class Facade : public Object {
public:
    Facade() = default;
    ~Facade() override;

    void sendNotification(const Notification<>& notification);

    template <class Body>
    void sendNotification(const Notification<Body>& notification, const std::type_identity_t<Body>& body) {
        runCommandFor(notification.event, &body);
        dispatch(notification.event, body);
    }

    /// From now on every send makes a new `C` and calls its `execute`, with the body if it takes one.
    /// It replaces the command that the name had.
    template <class C, class Body>
    void registerCommand(const Notification<Body>& notification) {
        const Runner run = [](Facade& facade, std::string_view name, [[maybe_unused]] const void* body) {
            const auto command = facade.makeCommand<C>(name);
            if constexpr (requires { command->execute(*static_cast<const Body*>(body)); }) {
                command->execute(*static_cast<const Body*>(body));
            } else {
                command->execute();
            }
        };
        setCommand(notification.event, typeid(C), run);
    }
    bool hasCommand(std::string_view name) const { return commands_.contains(name); }
    /// The class that answers `name`, or null: what the table holds, for checking it.
    const std::type_info* commandType(std::string_view name) const;
    /// Every name that has a command, in alphabetical order.
    std::vector<std::string_view> commandNames() const;

    /// Runs a command that has no notification of its own.
    template <class C, class... Args>
    void runCommand(Args&&... args) {
        makeCommand<C>({})->execute(std::forward<Args>(args)...);
    }

    /// A proxy that is registered under the same name is removed first.
    void registerProxy(const std::shared_ptr<Proxy>& proxy);
    void removeProxy(std::string_view name);
    bool hasProxy(std::string_view name) const { return proxies_.contains(name); }

    /// Null when there is none.
    template <class P>
    std::shared_ptr<P> retrieveProxy(std::string_view name = P::NAME) const {
        return std::dynamic_pointer_cast<P>(find(proxies_, name));
    }

    /// Does nothing while a mediator of that name is registered.
    void registerMediator(const std::shared_ptr<Mediator>& mediator);
    void removeMediator(std::string_view name);
    bool hasMediator(std::string_view name) const { return mediators_.contains(name); }

    /// Null when there is none.
    template <class M>
    std::shared_ptr<M> retrieveMediator(std::string_view name = M::NAME) const {
        return std::dynamic_pointer_cast<M>(find(mediators_, name));
    }

private:
    using Runner = void (*)(Facade&, std::string_view name, const void* body);
    struct CommandRow {
        EventType notification;
        const std::type_info* type;
        Runner run;
    };
    using Registry = std::map<std::string, std::shared_ptr<Object>, std::less<>>;

    template <class C>
    std::shared_ptr<C> makeCommand(std::string_view notificationName) {
        auto command = std::make_shared<C>();
        attach(*command, notificationName);
        return command;
    }

    void attach(Command& command, std::string_view notificationName);
    void setCommand(const EventType& notification, const std::type_info& type, Runner run);
    void runCommandFor(const EventType& notification, const void* body);
    void enrol(Registry& registry, const std::shared_ptr<Registrant>& registrant);
    void remove(Registry& registry, std::string_view name);
    static std::shared_ptr<Object> find(const Registry& registry, std::string_view name);

    std::map<std::string_view, CommandRow> commands_;
    Registry proxies_;
    Registry mediators_;
};

}  // namespace varnelt::mvc
