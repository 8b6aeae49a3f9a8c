#include "platform/host/desktop_services.h"

#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "platform/core/trace.h"
#include "platform/host/browser_social.h"
#include "platform/host/browser_web_view.h"
#include "platform/host/desktop_share.h"
#include "platform/host/viewfinder.h"
#include "platform/net/network_http_client.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

/// "*.jpg" as "*.[jJ][pP][gG]", because the desktop's own dialog may mind the case.
QString inEitherCase(const std::string& pattern) {
    QString result;
    for (const QChar letter : QString::fromStdString(pattern)) {
        result += letter.isLetter() ? QString("[%1%2]").arg(letter.toLower()).arg(letter.toUpper()) : QString(letter);
    }
    return result;
}

QString nameFilterOf(const FileFilter& filter) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) patterns << inEitherCase(pattern);
    return QString::fromStdString(filter.description) + " (" + (patterns.empty() ? "*" : patterns.join(' ')) + ')';
}

class DesktopFilePicker final : public FilePicker {
public:
    void pickFile(const std::string& title, const FileFilter& filter, Callback<Picked> done) override {
        answer(std::nullopt);  // A request that is still open gives way.
        waiting_ = std::move(done);
        if (!dialog_) makeDialog();
        // A dialog whose caller gives no title still says what it asks for, rather than the program's name.
        dialog_->setWindowTitle(title.empty() ? QStringLiteral("Open") : QString::fromStdString(title));
        dialog_->setNameFilter(nameFilterOf(filter));
        // Tied to the window without becoming its child, which the window would delete.
        if (QWindow* window = QApplication::focusWindow(); window && !dialog_->isVisible()) {
            dialog_->winId();
            dialog_->windowHandle()->setTransientParent(window);
        }
        dialog_->show();
    }

    void pickPhoto(Callback<Picked> done) override {
        pickFile("Choose a photo", {"Pictures", {"*.jpg", "*.jpeg", "*.png", "*.gif"}}, std::move(done));
    }

private:
    /// One dialog serves the whole run, so it opens where it was left.
    void makeDialog() {
        dialog_ = std::make_unique<QFileDialog>();
        dialog_->setModal(true);
        dialog_->setFileMode(QFileDialog::ExistingFile);
        dialog_->setOptions(QFileDialog::ReadOnly | QFileDialog::HideNameFilterDetails);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        dialog_->setDirectory(QDir(pictures).exists() ? pictures : QDir::homePath());
        QObject::connect(dialog_.get(), &QDialog::finished, [this](int result) {
            // Qt leaves the list of completions open after Enter, where it would swallow the next click.
            if (QWidget* completions = QApplication::activePopupWidget()) completions->close();
            const QStringList chosen = result == QDialog::Accepted ? dialog_->selectedFiles() : QStringList();
            answer(chosen.empty() ? std::nullopt
                                  : std::optional<Path>(QFile::encodeName(chosen.first()).toStdString()));
        });
    }

    void answer(std::optional<Path> file) {
        if (waiting_.active()) loop().post(std::exchange(waiting_, {}), std::move(file));
    }

    Callback<Picked> waiting_;
    std::unique_ptr<QFileDialog> dialog_;
};

/// How long the desktop's opener may run before it counts as having gone on: one that finds nothing to open with ends
/// at once, while one that starts a browser in the foreground may run for as long as the browser does.
constexpr auto OPENER_PATIENCE = std::chrono::milliseconds(3000);

/// Opens addresses with the desktop's own opener, and hears how that ended.
class DesktopLauncher final : public Launcher {
public:
    ~DesktopLauncher() override {
        // A browser that an opener started runs on by itself; the opener itself ends with the app.
        for (QProcess* opener : openers_) opener->disconnect();
        qDeleteAll(openers_);
    }

    void openLink(const std::string& url, Callback<Result<void>> done) override {
        const QUrl address(QString::fromStdString(url));
        const bool web = address.scheme() == "http" || address.scheme() == "https";
        if (!address.isValid() || !web || address.host().isEmpty()) {
            return loop().post(std::move(done),
                               Result<void>(Error{ErrorCode::Invalid, "The link is not a web address"}));
        }
        open(address, "No web browser could be opened", std::move(done));
    }

    Result<ShareOutcome> share(const Path& file, const std::string&) override {
        if (!files().isFile(file)) return Error{ErrorCode::NotFound, file.string() + ": no such file"};
        if (desktop_share::pictureFormat(file).empty())
            return Error{ErrorCode::Invalid, file.filename().string() + " is not a picture"};
        if (auto copied = desktop_share::copyPicture(file); !copied) return copied.error();
        if (auto told = desktop_share::notify("Copied to the clipboard"); !told) {
            trace("Share: " + told.error().message);
            return ShareOutcome::Copied;
        }
        return ShareOutcome::Announced;
    }

    void showFolder(const Path& folder, Callback<Result<void>> done) override {
        // Only a folder: the default application of a script or a launcher would run it.
        if (!files().isFolder(folder)) {
            return loop().post(std::move(done),
                               Result<void>(Error{ErrorCode::NotFound, folder.string() + ": no such folder"}));
        }
        const QString path = QFile::decodeName(std::filesystem::absolute(folder).c_str());
        open(QUrl::fromLocalFile(path), "No file manager could open " + folder.filename().string(), std::move(done));
    }

    Result<void> copyText(const std::string& text) override { return desktop_share::copyText(text); }

    /// A desktop's picture indexes watch their folders by themselves.
    void announcePicture(const Path&) override {}

private:
    /// The address goes to the opener as one argument, and never through a shell.
    void open(const QUrl& address, const std::string& complaint, Callback<Result<void>> done) {
        auto* opener = new QProcess;
        opener->setProgram("xdg-open");
        opener->setArguments({address.toString(QUrl::FullyEncoded)});
        opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        opener->setStandardOutputFile(QProcess::nullDevice());
        openers_.push_back(opener);
        // Whichever comes first answers: the opener's end, or its patience running out.
        auto answer = std::make_shared<Callback<Result<void>>>(std::move(done));
        const auto tell = [answer](Result<void> outcome) {
            if (answer->active()) loop().post(std::exchange(*answer, {}), std::move(outcome));
        };
        const auto finish = [this, opener] {
            std::erase(openers_, opener);
            opener->deleteLater();
        };
        QObject::connect(opener, &QProcess::finished, opener,
                         [tell, finish, complaint](int code, QProcess::ExitStatus how) {
                             if (how == QProcess::NormalExit && code == 0) {
                                 tell({});
                             } else {
                                 trace("The desktop's opener ended with status " + std::to_string(code));
                                 tell(Error{ErrorCode::Unavailable, complaint});
                             }
                             finish();
                         });
        QObject::connect(opener, &QProcess::errorOccurred, opener,
                         [tell, finish, complaint](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart) return;
                             trace("The desktop's opener, xdg-open, cannot be started");
                             tell(Error{ErrorCode::Unavailable, complaint});
                             finish();
                         });
        QTimer::singleShot(OPENER_PATIENCE, opener, [tell] { tell({}); });
        opener->start();
    }

    std::vector<QProcess*> openers_;
};

}  // namespace

HostServices makeDesktopServices() {
    HostServices services{
        .filePicker = std::make_shared<DesktopFilePicker>(),
        .camera = makeViewfinderCamera(openHostCamera, [] { return folders().cache / "camera" / "photo.jpg"; }),
        .launcher = std::make_shared<DesktopLauncher>(),
        .keyring = makeDesktopKeyring(),
        .http = makeNetworkHttpClient()};
    services.webViews = makeBrowserWebViews(services.launcher);
    // The run's network, whichever the run was given.
    services.social = makeBrowserSocial(services.launcher, [] { return host().http; });
    return services;
}

}  // namespace varnelt::inline platform
