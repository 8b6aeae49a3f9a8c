#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// The file that the user chose, no file when they cancelled, or an error.
using Picked = Result<std::optional<Path>>;

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;  ///< "*.jpg"; matched without regard to case.
};

class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual void pickFile(const std::string& title, const FileFilter& filter, Callback<Picked> done) = 0;
    /// The photo library; on this host, the same dialog showing pictures.
    virtual void pickPhoto(Callback<Picked> done) = 0;
};

class Camera {
public:
    virtual ~Camera() = default;
    /// Takes a still picture and answers with its file.
    virtual void capture(Callback<Picked> done) = 0;
};

/// How a share ended: the host said so itself, or the picture is on the clipboard and the app has to say so.
enum class ShareOutcome { Announced, Copied };

/// The host's other applications.
class Launcher {
public:
    virtual ~Launcher() = default;
    /// Web addresses only. Answers once the program that opens it has failed or gone on with it, never inside the
    /// call: nothing to open it with is a failure, `Unavailable`.
    virtual void openLink(const std::string& url, Callback<Result<void>> done) = 0;
    /// The share sheet. On a desktop, the picture goes on the clipboard with a notice of the desktop's: `Copied` when
    /// the notice cannot be given, and `Unavailable` when no clipboard can be had, where the caller shows the
    /// picture's folder instead.
    virtual Result<ShareOutcome> share(const Path& file, const std::string& text) = 0;
    /// Opens a folder in the desktop's file manager. Answers as `openLink` does.
    virtual void showFolder(const Path& folder, Callback<Result<void>> done) = 0;
    /// Puts `text` on the clipboard, for the user to paste elsewhere. Fails where there is none.
    virtual Result<void> copyText(const std::string& text) = 0;
    /// Tells the host's picture index about a new file.
    virtual void announcePicture(const Path& file) = 0;
};

class Keyring {
public:
    virtual ~Keyring() = default;
    virtual Result<std::optional<std::string>> lookup(const std::string& key) = 0;
    virtual Result<void> store(const std::string& key, const std::string& secret) = 0;
    virtual Result<void> erase(const std::string& key) = 0;
};

/// The desktop's keyring. Making it does not touch the keyring yet.
std::shared_ptr<Keyring> makeDesktopKeyring();

class HttpClient;
class SocialExtension;
class WebViewFactory;

/// Everything outside the process. Tests put recording fakes in their place.
struct HostServices {
    std::shared_ptr<FilePicker> filePicker;
    std::shared_ptr<Camera> camera;
    std::shared_ptr<Launcher> launcher;
    std::shared_ptr<Keyring> keyring;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<WebViewFactory> webViews;
    std::shared_ptr<SocialExtension> social;
};

/// The running app's.
const HostServices& host();

}  // namespace varnelt::inline platform
