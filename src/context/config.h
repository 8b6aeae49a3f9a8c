#pragma once

namespace varnelt::context {

/// The levels of what this build ships. Each is compared with the setting that is named beside it.
struct Config {
    static constexpr int DB_VERSION = 45;        ///< The asset archive: "dbVersion".
    static constexpr int UGC_DB_VERSION = 2;     ///< The schema of the user's database: "ugcDbVersion".
    static constexpr int WHATS_NEW_VERSION = 2;  ///< The tour: "whatsNewVersion".
};

}  // namespace varnelt::context
