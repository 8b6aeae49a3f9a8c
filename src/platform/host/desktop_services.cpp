#include "platform/host/desktop_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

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
        dialog_->setWindowTitle(QString::fromStdString(title));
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

class DesktopLauncher final : public Launcher {
public:
    Result<void> openLink(const std::string& url) override {
        const QUrl address(QString::fromStdString(url));
        const bool web = address.scheme() == "http" || address.scheme() == "https";
        if (!address.isValid() || !web || address.host().isEmpty()) {
            return Error{ErrorCode::Invalid, "The link is not a web address"};
        }
        return open(address, "No web browser is available");
    }

    Result<void> share(const Path& file, const std::string&) override {
        if (!files().isFile(file)) return Error{ErrorCode::NotFound, file.string() + ": no such file"};
        if (desktop_share::pictureFormat(file).empty())
            return Error{ErrorCode::Invalid, file.filename().string() + " is not a picture"};
        if (auto copied = desktop_share::copyPicture(file); !copied) return copied;
        return desktop_share::notify("Copied to the clipboard");
    }

    Result<void> showFolder(const Path& folder) override {
        // Only a folder: the default application of a script or a launcher would run it.
        if (!files().isFolder(folder)) return Error{ErrorCode::NotFound, folder.string() + ": no such folder"};
        const QString path = QFile::decodeName(std::filesystem::absolute(folder).c_str());
        return open(QUrl::fromLocalFile(path), "No file manager opens " + folder.filename().string());
    }

    /// A desktop's picture indexes watch their folders by themselves.
    void announcePicture(const Path&) override {}

private:
    static Result<void> open(const QUrl& address, std::string complaint) {
        if (!QDesktopServices::openUrl(address)) return Error{ErrorCode::Unavailable, std::move(complaint)};
        return {};
    }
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
