#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mvc/facade.h"

namespace varnelt::mvc {

/// What commands, proxies and mediators have in common: they reach the facade, from the moment it runs or registers
/// them.
class Notifier : public Object {
protected:
    Facade& facade() const;

    void sendNotification(const Notification<>& notification) const { facade().sendNotification(notification); }

    template <class Body>
    void sendNotification(const Notification<Body>& notification, const std::type_identity_t<Body>& body) const {
        facade().sendNotification(notification, body);
    }

    /// Null when there is none.
    template <class P>
    std::shared_ptr<P> proxy() const {
        return facade().retrieveProxy<P>();
    }
    template <class M>
    std::shared_ptr<M> mediator() const {
        return facade().retrieveMediator<M>();
    }

private:
    friend class Facade;
    Facade* facade_ = nullptr;
};

/// The answer to one notification. A subclass has a public `execute(const Body&)` or `execute()`.
///
/// It lives for that call, and beyond it for as long as any of its `pending` callbacks or listeners does. These end
/// with the app, or sooner with a scope that it `belongsTo`. A command that listens must stop when it has its answer.
class Command : public Notifier {
public:
    Command() { stayAliveWhilePending(); }

protected:
    /// Drops this command's pending work when `owner` ends: an editor visit, a layer, a view. May be said of several.
    void belongsTo(Scope& owner) { scope().endWith(owner); }

    /// For a command that serves several notifications.
    template <class Body>
    bool sentAs(const Notification<Body>& notification) const {
        return notification.name() == notificationName_;
    }

private:
    friend class Facade;
    std::string_view notificationName_;
};

/// Something that the facade holds under a name. Its scope ends when it is removed; it is not registered again.
class Registrant : public Notifier {
public:
    const std::string& name() const { return name_; }

protected:
    explicit Registrant(std::string_view name) : name_(name) {}

    virtual void onRegister() {}
    /// It is no longer registered when this runs. The end of the app does not run it.
    virtual void onRemove() {}

private:
    friend class Facade;
    std::string name_;
};

/// A long-lived holder of a model. A subclass passes its `static constexpr std::string_view NAME`.
class Proxy : public Registrant {
protected:
    using Registrant::Registrant;
};

/// The link between the bus and a top-level view; a screen is open while its mediator is registered.
/// A subclass passes its `NAME` as a proxy does.
class Mediator : public Registrant {
protected:
    using Registrant::Registrant;

    /// Declares an interest, in `onRegister`. It lasts until the mediator is removed.
    template <class Body, class Function>
    void handle(const Notification<Body>& notification, Function function) {
        listen(facade(), notification.event, std::move(function));
    }
};

/// A mediator that holds its view.
template <class V>
class ViewMediator : public Mediator {
public:
    const std::shared_ptr<V>& getViewComponent() const { return view_; }
    V& view() const { return *view_; }

protected:
    ViewMediator(std::string_view name, std::shared_ptr<V> view) : Mediator(name), view_(std::move(view)) {}

private:
    std::shared_ptr<V> view_;
};

}  // namespace varnelt::mvc
