#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/host/device.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

/// Sets a variable of the environment for as long as it lasts.
class Variable {
public:
    Variable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~Variable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Folders, FollowTheEnvironmentAndTheUsersOwnPicturesFolder) {
    const TemporaryFolder place;
    const Path home = place.path() / "home";
    const Path config = place.path() / "config";
    const Variable homeVariable("HOME", home.string());
    const Variable data("XDG_DATA_HOME", (place.path() / "data").string());
    const Variable cache("XDG_CACHE_HOME", (place.path() / "cache").string());
    const Variable configVariable("XDG_CONFIG_HOME", config.string());

    const Folders plain = Folders::fromEnvironment();
    EXPECT_EQ(plain.storage, place.path() / "data/varnelt");
    EXPECT_EQ(plain.cache, place.path() / "cache/varnelt");
    EXPECT_EQ(plain.config, config / "varnelt");
    EXPECT_EQ(plain.pictures, home / "Pictures");

    // The desktop's own file of the user's folders, as its tools write it.
    const struct {
        const char* line;
        Path pictures;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", home / "Bilder"},
        {"  XDG_PICTURES_DIR=\"$HOME/Mes images/\"  ", home / "Mes images"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        // The home folder itself means that the user has none: the usual one it is.
        {"XDG_PICTURES_DIR=\"$HOME/\"", home / "Pictures"},
        {"XDG_PICTURES_DIR=\"$HOMEWARD\"", home / "Pictures"},
        {"XDG_PICTURES_DIR=relative/folder", home / "Pictures"},
        {"# XDG_PICTURES_DIR=\"$HOME/Commented\"", home / "Pictures"},
    };
    std::filesystem::create_directories(config);
    for (const auto& example : cases) {
        std::ofstream(config / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" << example.line << "\n";
        EXPECT_EQ(Folders::fromEnvironment().pictures, example.pictures) << example.line;
    }
}

}  // namespace
}  // namespace varnelt::test
