/*
 * Reads the settings file into a struct of strings and one switch. `instance` reaches a `Loaded`
 * held by the runtime, whose initialiser reads the file and passes its text to `parse`. `parse`
 * goes line by line, joins section and key into one name, and writes the value through a table of
 * pointers to the fields.
 */
#include "online/settings/service_settings.h"

#include <map>

#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"

namespace varnelt::online {
namespace {

constexpr std::string_view FILE_NAME = "services.ini";

// Strips "\r" too, so a file with CRLF line ends reads the same.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// A value without the comment that may follow it after a space.
std::string_view withoutComment(std::string_view value) {
    // Starts at 1, as a mark counts only after a blank: "a#b" stays whole, "a #b" becomes "a".
    for (std::size_t at = 1; at < value.size(); ++at) {
        const bool afterSpace = value[at - 1] == ' ' || value[at - 1] == '\t';
        if (afterSpace && (value[at] == ';' || value[at] == '#')) return trimmed(value.substr(0, at));
    }
    return value;
}

struct Loaded {
    ServiceSettings settings = [] {
        const Path file = folders().config / FILE_NAME;
        // A missing file and an unreadable one both give the defaults, but only the unreadable one
        // is traced.
        if (!files().exists(file)) return ServiceSettings{};
        const Result<Bytes> text = files().read(file);
        if (!text) trace("Settings of the outside services not read: " + text.error().message);
        return ServiceSettings::parse(asText(text ? *text : Bytes{}));
    }();
};

}  // namespace

const ServiceSettings& ServiceSettings::instance() {
    return runtime().instanceOf<Loaded>().settings;
}

ServiceSettings ServiceSettings::parse(std::string_view text) {
    ServiceSettings settings;
    // Held as text because the field is a bool; it is translated after the last line is read.
    std::string workOffline;
    // A setting is read only if it has an entry here. The pointers lead into the local `settings`,
    // so the table must not outlive this call.
    const std::map<std::string, std::string*, std::less<>> fields{
        {"gallery.host", &settings.gallery.host},
        {"gallery.client_id", &settings.gallery.clientId},
        {"gallery.client_secret", &settings.gallery.clientSecret},
        {"gallery.work_offline", &workOffline},
        {"instagram.client_id", &settings.instagram.clientId},
        {"instagram.redirect_host", &settings.instagram.redirectHost},
        {"instagram.web_host", &settings.instagram.webHost},
        {"instagram.api_host", &settings.instagram.apiHost},
        {"facebook.app_id", &settings.facebook.appId},
        {"facebook.graph_host", &settings.facebook.graphHost},
        {"facebook.login_page", &settings.facebook.loginPage},
        {"facebook.redirect_host", &settings.facebook.redirectHost},
        {"store.address", &settings.storeAddress},
    };
    // A key before the first section becomes ".key", which matches no field.
    std::string section;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a line end is still read: `end` is npos, the line takes the rest,
        // and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // The two brackets differ, so the line has at least 2 characters and the length cannot
            // wrap below 0.
            section = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        // Only the first "=" splits, so "a = b=c" gives the value "b=c".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = section + "." + std::string(trimmed(line.substr(0, equals)));
        // A repeated key overwrites the earlier value.
        if (const auto field = fields.find(key); field != fields.end()) {
            *field->second = withoutComment(trimmed(line.substr(equals + 1)));
        }
    }
    // The match is exact: "True" or "on" leaves the switch off.
    settings.gallery.workOffline = workOffline == "true" || workOffline == "1" || workOffline == "yes";
    return settings;
}

}  // namespace varnelt::online
