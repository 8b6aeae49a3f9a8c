#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/services.h"

namespace varnelt::test {

/// The file dialog, the photo library and the camera. The answer may be given before or after the app asks.
class FakePicker final : public FilePicker, public Camera {
public:
    struct Request {
        enum class Kind { File, Photo, Camera };
        Kind kind;
        std::string title;
        FileFilter filter;
    };

    void pickFile(const std::string& title, const FileFilter& filter, Callback<Picked> done) override;
    void pickPhoto(Callback<Picked> done) override;
    void capture(Callback<Picked> done) override;

    /// Answers the dialog that is open, or else the next one.
    void answer(Picked picked);
    void cancel() { answer(std::optional<Path>()); }
    bool open() const { return waiting_.active(); }

    std::vector<Request> requests;

private:
    void ask(Request request, Callback<Picked> done);
    void deliver();

    std::deque<Picked> answers_;
    Callback<Picked> waiting_;
};

class FakeLauncher final : public Launcher {
public:
    struct Shared {
        Path file;
        std::string text;
    };

    Result<void> openLink(const std::string& url) override;
    Result<void> share(const Path& file, const std::string& text) override;
    void announcePicture(const Path& file) override { announced.push_back(file); }

    std::vector<std::string> links;
    std::vector<Shared> shared;
    std::vector<Path> announced;
    /// What `openLink` and `share` answer.
    Result<void> outcome;
};

class FakeKeyring final : public Keyring {
public:
    Result<std::optional<std::string>> lookup(const std::string& key) override;
    Result<void> store(const std::string& key, const std::string& secret) override;
    Result<void> erase(const std::string& key) override;

    std::map<std::string, std::string> secrets;
    /// How often the app has turned to the keyring.
    int calls = 0;
    /// While there is one, every call fails with it.
    std::optional<Error> failure;
};

/// The world outside the process. Copies share their fakes, so one can outlast a restart.
struct Fakes {
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();

    /// `services`, with a fake for each of these that it lacks.
    HostServices complete(HostServices services) const;
};

}  // namespace varnelt::test
