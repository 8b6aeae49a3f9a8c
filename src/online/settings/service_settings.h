#pragma once

#include <string>
#include <string_view>

namespace varnelt::online {

/// The addresses and credentials of the outside services, from "services.ini" in the user's configuration folder:
///
///     [gallery]
///     host = https://gallery.example
///     client_id = 0123456789
///     client_secret = ...
///
/// None is built in. What is missing stays empty, and a service that needs it fails at once in its ordinary way.
struct ServiceSettings {
    struct Gallery {
        std::string host;  ///< Scheme and host, with no "/" at the end. Its scheme decides between HTTP and HTTPS.
        std::string clientId;
        std::string clientSecret;
        /// "work_offline = true": the developer's switch of the meme listing, off unless set.
        bool workOffline = false;

        /// Whether there is a gallery to ask at all: its address and credentials, or the offline folder.
        bool isSetUp() const { return workOffline || (!host.empty() && !clientId.empty() && !clientSecret.empty()); }
    };
    /// The redirect hosts are loopback addresses, "http://127.0.0.1:PORT", where the login's answer is caught; port 0
    /// takes a free one.
    struct Instagram {
        std::string clientId;
        std::string redirectHost;
        std::string webHost;
        std::string apiHost;

        /// Whether a login and a fetch can be tried at all.
        bool isSetUp() const {
            return !clientId.empty() && !redirectHost.empty() && !webHost.empty() && !apiHost.empty();
        }
    };
    struct Facebook {
        std::string appId;
        std::string graphHost;
        std::string loginPage;
        std::string redirectHost;
    };

    Gallery gallery;
    Instagram instagram;
    Facebook facebook;
    std::string storeAddress;  ///< [store] address

    /// The running app's, read once, when first asked for.
    static const ServiceSettings& instance();
    /// Lines of "[section]" and "key = value", and comments that start a line, or follow a value after a space, with
    /// ";" or "#". Unknown keys are ignored.
    static ServiceSettings parse(std::string_view text);
};

}  // namespace varnelt::online
