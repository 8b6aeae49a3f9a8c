#pragma once

#include <iosfwd>
#include <string_view>

namespace varnelt::test {

class Driver;

/// The commands and the forms of a target, for people.
extern const std::string_view DRIVER_COMMANDS_HELP;

/// Runs one command a line, skipping empty lines and those that start with "#". `tree` writes to `output`.
/// The first command that fails throws a `DriverError` that names its line. Once the app has exited, all fail.
void runCommands(Driver& driver, std::istream& input, std::ostream& output);

}  // namespace varnelt::test
