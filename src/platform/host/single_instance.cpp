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

/// What a start hears from the copy that runs on its folder.
enum class Reply {
    /// Nobody listens.
    Nobody,
    /// The copy has brought its window forward.
    Answered,
    /// Someone listens, and did not answer in time.
    Silent,
};

Reply askOnce(const QString& name, std::chrono::steady_clock::time_point end) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(STEP_MS)) return Reply::Nobody;
    socket.write(REQUEST.data(), REQUEST.size());
    QByteArray answer;
    while (!answer.endsWith('\n') && std::chrono::steady_clock::now() < end &&
           socket.state() == QLocalSocket::ConnectedState) {
        socket.waitForBytesWritten(STEP_MS);
        if (socket.waitForReadyRead(STEP_MS)) answer += socket.readAll();
    }
    return answer == ANSWER ? Reply::Answered : Reply::Silent;
}

/// Asks the copy that holds the lock to bring its window forward, until it answers or the patience runs out.
bool askTheFirst(const QString& name) {
    const auto end = std::chrono::steady_clock::now() + PATIENCE;
    do {
        if (askOnce(name, end) == Reply::Answered) return true;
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
    const Path lockFile = storage / LOCK_FILE;
    Result<FileLock> lock = FileLock::take(lockFile);
    // The lock file is this user's to have: one that cannot be opened (left by a start as another user, or a link)
    // is put right. Those who put it right do so one at a time, holding the folder itself.
    std::optional<FileLock> mending;
    if (!lock && lock.error().code != ErrorCode::Unavailable) {
        trace("Cannot lock the storage folder: " + lock.error().message);
        if (Result<FileLock> folder = FileLock::take(storage, PATIENCE)) mending.emplace(std::move(*folder));
        // Another start may have put it right meanwhile.
        lock = FileLock::take(lockFile);
    }
    if (!lock && lock.error().code != ErrorCode::Unavailable) {
        // A copy that took the lock before the file went wrong still runs, and listens.
        const Reply reply = askOnce(name, std::chrono::steady_clock::now() + PATIENCE);
        if (reply == Reply::Answered) {
            state_->role = Role::HandedOver;
            return;
        }
        const std::string why = lock.error().message;
        if (reply == Reply::Nobody && mending) lock = FileLock::replace(lockFile);
        if (!lock) {
            trace("Cannot put the lock file right: " + lock.error().message);
            state_->reason = reply == Reply::Silent
                                 ? "Varnelt is already running, but does not answer, and cannot lock " + why
                                 : "Varnelt cannot lock " + why +
                                       "; it cannot tell whether another copy runs. Make that file and its folder "
                                       "yours, or remove the file.";
            return;
        }
        trace("The lock file was put right: " + lockFile.string());
    }
    if (lock) {
        state_->lock.emplace(std::move(*lock));
        state_->role = Role::First;
        state_->listen(name);
        return;
    }
    state_->role = askTheFirst(name) ? Role::HandedOver : Role::Refused;
    if (state_->role == Role::Refused)
        state_->reason = "Varnelt is already running, but does not answer: another copy holds " + storage.string();
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::role() const {
    return state_->role;
}

const std::string& SingleInstance::reason() const {
    return state_->reason;
}

}  // namespace varnelt::inline platform
