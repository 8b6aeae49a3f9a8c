#include "support/fakes.h"

#include "platform/time/event_loop.h"

namespace varnelt::test {

void FakePicker::pickFile(const std::string& title, const FileFilter& filter, Callback<Picked> done) {
    ask({Request::Kind::File, title, filter}, std::move(done));
}

void FakePicker::pickPhoto(Callback<Picked> done) {
    ask({Request::Kind::Photo}, std::move(done));
}

void FakePicker::capture(Callback<Picked> done) {
    ask({Request::Kind::Camera}, std::move(done));
}

void FakePicker::answer(Picked picked) {
    answers_.push_back(std::move(picked));
    deliver();
}

void FakePicker::ask(Request request, Callback<Picked> done) {
    requests.push_back(std::move(request));
    waiting_ = std::move(done);
    deliver();
}

void FakePicker::deliver() {
    if (!open() || answers_.empty()) return;
    loop().post(std::exchange(waiting_, {}), std::move(answers_.front()));
    answers_.pop_front();
}

Result<void> FakeLauncher::openLink(const std::string& url) {
    links.push_back(url);
    return outcome;
}

Result<void> FakeLauncher::share(const Path& file, const std::string& text) {
    shared.push_back({file, text});
    return outcome;
}

Result<std::optional<std::string>> FakeKeyring::lookup(const std::string& key) {
    ++calls;
    if (failure) return *failure;
    const auto found = secrets.find(key);
    return found == secrets.end() ? std::nullopt : std::optional(found->second);
}

Result<void> FakeKeyring::store(const std::string& key, const std::string& secret) {
    ++calls;
    if (failure) return *failure;
    secrets[key] = secret;
    return {};
}

Result<void> FakeKeyring::erase(const std::string& key) {
    ++calls;
    if (failure) return *failure;
    secrets.erase(key);
    return {};
}

HostServices Fakes::complete(HostServices services) const {
    if (!services.filePicker) services.filePicker = picker;
    if (!services.camera) services.camera = picker;
    if (!services.launcher) services.launcher = launcher;
    if (!services.keyring) services.keyring = keyring;
    return services;
}

}  // namespace varnelt::test
