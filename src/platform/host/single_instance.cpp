#include "platform/host/single_instance.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/core/trace.h"
#include "platform/storage/file_lock.h"

namespace varnelt::inline platform {
namespace {

constexpr std::string_view LOCK_FILE = ".lock";
constexpr QByteArrayView REQUEST = "forward\n";
constexpr QByteArrayView ANSWER = "ok\n";
/// How long a later start tries to reach the first, which may itself be starting.
constexpr auto PATIENCE = std::chrono::seconds(3);
constexpr int STEP_MS = 100;

/// The same for every copy on one storage folder, whatever the build: a hash of the folder's full path.
QString serverName(const Path& storage) {
    std::error_code ignored;
    const Path folder = std::filesystem::weakly_canonical(storage, ignored);
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : folder.string()) hash = (hash ^ std::uint8_t(c)) * 1099511628211ULL;

    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    const QString place = runtimeFolder && std::filesystem::is_directory(runtimeFolder, ignored)
                              ? QString::fromLocal8Bit(runtimeFolder)
                              : QDir::tempPath();
    return place + "/varnelt-" + QString::number(::getuid()) + "-" + QString::number(hash, 16);
}

void bringWindowsForward() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

/// Asks the copy that holds the lock to bring its window forward; whether it answered.
bool askTheFirst(const QString& name) {
    const auto end = std::chrono::steady_clock::now() + PATIENCE;
    do {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(STEP_MS)) {
            socket.write(REQUEST.data(), REQUEST.size());
            if (socket.waitForBytesWritten(STEP_MS * 10)) {
                QByteArray answer;
                while (!answer.endsWith('\n') && socket.waitForReadyRead(STEP_MS * 10)) answer += socket.readAll();
                if (answer == ANSWER) return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(STEP_MS));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace

struct SingleInstance::State {
    Role role = Role::Refused;
    std::string reason;
    std::optional<FileLock> lock;
    std::unique_ptr<QLocalServer> server;

    void listen(const QString& name) {
        // Holding the lock, this copy owns the name: what is there was left by a copy that died.
        QLocalServer::removeServer(name);
        server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(name)) {
            trace("Later starts cannot reach this copy: " + server->errorString().toStdString());
            return;
        }
        QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    // Anything longer than the one request is no later start of ours.
                    if (!socket->canReadLine() && socket->bytesAvailable() <= REQUEST.size()) return;
                    if (socket->readLine() == REQUEST) {
                        trace("Another start of the app hands over to this one");
                        bringWindowsForward();
                        socket->write(ANSWER.data(), ANSWER.size());
                    }
                    socket->disconnectFromServer();
                });
            }
        });
    }
};

SingleInstance::SingleInstance(const Path& storage) : state_(std::make_unique<State>()) {
    std::error_code made;
    std::filesystem::create_directories(storage, made);
    const QString name = serverName(storage);
    Result<FileLock> lock = FileLock::take(storage / LOCK_FILE);
    if (lock) {
        state_->lock.emplace(std::move(*lock));
        state_->role = Role::First;
        state_->listen(name);
        return;
    }
    if (lock.error().code != ErrorCode::Unavailable) {
        // A folder that cannot hold the lock (read only, say) is no sign of another copy; the app says what it can.
        trace("Cannot lock the storage folder: " + lock.error().message);
        state_->role = Role::First;
        return;
    }
    state_->role = askTheFirst(name) ? Role::HandedOver : Role::Refused;
    if (state_->role == Role::Refused)
        state_->reason = "another copy holds " + storage.string() + " and does not answer";
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::role() const {
    return state_->role;
}

const std::string& SingleInstance::reason() const {
    return state_->reason;
}

}  // namespace varnelt::inline platform
