// A desktop notification service for tests: it takes the service's name on the session bus that the environment
// names, and writes every notice that it is asked to show to standard output, one line each ("notice APP SUMMARY").

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <cstdio>
#include <cstdlib>

namespace {

const QString NAME = "org.freedesktop.Notifications";
const QString PATH = "/org/freedesktop/Notifications";

// Flushed after each line, because output to a pipe is otherwise held back in a buffer and a
// waiting test would not see it.
void say(const QString& line) {
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

class Notices final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override {
        return R"(<interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
</interface>)";
    }

    // Returning false leaves the message to the bus library, which answers with an error of its
    // own; true means that a reply was sent here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != NAME || message.member() != "Notify") return false;
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 8) {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs, "Notify takes eight arguments"));
            return true;
        }
        // Of the eight arguments, the first is the app's name and the fourth the summary.
        say("notice " + arguments[0].toString() + " " + arguments[3].toString());
        // Counted up before use, so the first notice gets id 1; the notification protocol does not
        // allow 0 as an id.
        connection.send(message.createReply(QVariant::fromValue(++count_)));
        return true;
    }

private:
    uint count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notices notices;
    // The object is registered before the name, so that whoever sees the name on the bus also
    // finds the object behind it.
    if (!bus.registerVirtualObject(PATH, &notices) || !bus.registerService(NAME)) {
        std::fprintf(stderr, "notice-probe: cannot serve on the session bus\n");
        return EXIT_FAILURE;
    }
    // Printed once both registrations have succeeded, so a test that waits for this line can send
    // notices straight away.
    say("ready");
    return QCoreApplication::exec();
}
