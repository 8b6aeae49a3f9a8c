#pragma once

#include <memory>
#include <string>

#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// Lets one copy of the app run on a storage folder. The first to start holds the folder's lock, which the host lets go
/// of however that copy ends, and listens for later starts; a later start asks it to bring its windows forward. A lock
/// file that cannot be opened is replaced; where that fails too, a start that nobody answers is refused, so that two
/// copies never run on one folder.
///
/// Qt must have been started (`connectToDisplay`).
class SingleInstance {
public:
    enum class Role {
        /// This copy holds the lock, and is to go on.
        First,
        /// Another copy holds it, and has brought its window forward.
        HandedOver,
        /// Another copy holds it and did not answer, or the lock cannot be had and nobody answers.
        Refused,
    };

    explicit SingleInstance(const Path& storage);
    ~SingleInstance();

    Role role() const;
    /// Why a start was refused, as a sentence for the user.
    const std::string& reason() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace varnelt::inline platform
