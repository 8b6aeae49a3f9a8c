/*
 * Runs a script of driver commands, one a line. runCommands skips blank and comment lines, splits
 * each other line into Words, and hands them to runCommand, which finds the handler by the first
 * word and lets it take its arguments from the front. Reading an argument removes it, so handlers
 * must read in the order in which the line is written. A failure comes back as a DriverError with
 * the line's number and text, and ends the run.
 */
#include "support/driver_commands.h"

#include <charconv>
#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <ostream>

#include "platform/core/arithmetic.h"
#include "support/driver.h"

namespace varnelt::test {

// The string is raw, so \n and \b reach the reader as typed. The commands listed here are those of
// the map in runCommand, and the two have to be kept in step by hand.
const std::string_view DRIVER_COMMANDS_HELP = R"(Commands, one a line:
  tap TARGET, hold TARGET MS     press and release at the target's centre
  drag X0 Y0 X1 Y1 [MS]          one finger, in stage pixels
  press X Y, move X Y, release   the same, step by step
  pinch X Y SCALE DEGREES        two fingers about a point
  type "TEXT"                    into the focused input; \n is Enter, \b is Backspace
  back                           the back key
  close                          closes the window, as its title bar's button does
  pick "FILE"                    answers the next file dialog, library picker or camera; "" cancels it
  wait MS                        advances the clock
  settle                         runs until no load or finite tween is left, as every action does
  hurry                          later actions no longer settle after themselves, until the next settle
  see TARGET, absent TARGET      fails unless the target is on screen; unless it is not
  check                          fails if texts lie on one another or on another's control, a view is cut off
                                 by the stage or its panel, or an interface picture is not drawn at its size
  shot "FILE"                    writes a PNG of the stage
  tree                           lists the visible views with class, label and stage rectangle

A TARGET is X Y, a "label", @ and an image's name, or a class name. After any but the first, a number
chooses among several, from 0 in reading order.
)";

namespace {

// The carriage return is here for input with CRLF line ends, since std::getline takes off only the
// line feed.
constexpr std::string_view BLANKS = " \t\r";

/// The words of one line, taken from the front.
class Words {
public:
    explicit Words(std::string_view line) {
        for (std::size_t start; (start = line.find_first_not_of(BLANKS)) != line.npos;) {
            line.remove_prefix(start);
            words_.push_back(line.front() == '"' ? takeQuoted(line) : takePlain(line));
        }
    }

    bool empty() const { return words_.empty(); }

    std::string text() {
        if (empty()) throw DriverError("an argument is missing");
        std::string text = std::move(words_.front().text);
        words_.pop_front();
        return text;
    }

    double number() {
        const std::optional<double> value = peekNumber();
        // Peeked before text() takes the word away; the word is kept for the message.
        const std::string word = text();
        if (!value) throw DriverError(word + " is not a number");
        return *value;
    }

    // Braces evaluate from left to right, so x is taken before y; the arguments of a plain call
    // have no such order.
    Point point() { return {number(), number()}; }

    Duration duration() {
        const Duration duration(number());
        if (duration < Duration::zero()) throw DriverError("time cannot run backwards");
        return duration;
    }

    /// `following` words after it belong to the command, so none of them is the target's number.
    Target target(std::size_t following = 0) {
        // A quoted word is never peeked as a number, so "12" in quotes is a label while a bare 12
        // starts a point.
        if (peekNumber()) return point();
        const bool label = !empty() && words_.front().quoted;
        const std::string name = text();
        // With `following` at 1, `hold "OK" 500` has one word left after the name, so the index is
        // 0 and 500 stays for the duration; `hold "OK" 2 500` has two, so the index is 2.
        const int index = words_.size() > following ? toInt(number()) : 0;
        if (label) return {name, index};
        return name.starts_with('@') ? Target::image(name.substr(1), index) : Target::view(name, index);
    }

private:
    struct Word {
        std::string text;
        bool quoted = false;
    };

    static Word takePlain(std::string_view& line) {
        const std::string_view word = line.substr(0, line.find_first_of(BLANKS));
        line.remove_prefix(word.size());
        return {std::string(word)};
    }

    static Word takeQuoted(std::string_view& line) {
        std::string text;
        for (std::size_t i = 1; i < line.size(); ++i) {
            // Only a bare quote gets here: an escaped one is stepped over by the ++i below. What
            // follows the closing quote starts a new word, with or without a blank between.
            if (line[i] == '"') {
                line.remove_prefix(i + 1);
                return {text, true};
            }
            const bool escaped = line[i] == '\\' && i + 1 < line.size();
            const char letter = line[escaped ? ++i : i];
            text += escaped && letter == 'n' ? '\n' : escaped && letter == 'b' ? '\b' : letter;
        }
        throw DriverError("a quote is not closed");
    }

    std::optional<double> peekNumber() const {
        if (empty() || words_.front().quoted) return std::nullopt;
        const std::string& word = words_.front().text;
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be a finite number: 5px is refused for its tail, and inf and nan,
        // which from_chars does read, for not being finite. As the first word of a target, these
        // are then class names.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    }

    std::deque<Word> words_;
};

void runCommand(Driver& driver, Words words, std::ostream& output) {
    const std::map<std::string, std::function<void()>> commands{
        {"tap", [&] { driver.tap(words.target()); }},
        {"hold",
         [&] {
             // Taken in its own statement, because the order in which a call's arguments are
             // evaluated is not fixed.
             const Target target = words.target(1);
             driver.hold(target, words.duration());
         }},
        {"drag",
         [&] {
             const Point from = words.point();
             const Point to = words.point();
             driver.drag(from, to, words.empty() ? Driver::DRAG_TIME : words.duration());
         }},
        {"press", [&] { driver.press(words.target()); }},
        {"move", [&] { driver.move(words.point()); }},
        {"release", [&] { driver.release(); }},
        {"pinch",
         [&] {
             const Point center = words.point();
             const double scale = words.number();
             driver.pinch(center, scale, words.number());
         }},
        {"type", [&] { driver.type(words.text()); }},
        {"back", [&] { driver.back(); }},
        {"close", [&] { driver.closeWindow(); }},
        {"pick", [&] { driver.pick(words.text()); }},
        {"wait", [&] { driver.wait(words.duration()); }},
        {"settle",
         [&] {
             driver.setAutoSettle(true);
             driver.settle();
         }},
        {"hurry", [&] { driver.setAutoSettle(false); }},
        {"see", [&] { driver.see(words.target()); }},
        {"absent", [&] { driver.absent(words.target()); }},
        {"check", [&] { driver.check(); }},
        {"shot", [&] { driver.shot(words.text()); }},
        {"tree", [&] { output << driver.tree() << std::flush; }},
    };
    const auto command = commands.find(words.text());
    if (command == commands.end()) throw DriverError("there is no such command");
    if (runtime().exitStatus()) throw DriverError("the app has exited");
    command->second();
    // Checked only afterwards, as each handler knows for itself how many words it takes; the
    // command has had its effect by then.
    if (!words.empty()) throw DriverError(words.text() + " is one argument too many");
}

}  // namespace

void runCommands(Driver& driver, std::istream& input, std::ostream& output) {
    std::string line;
    // Skipped lines are counted too, so the number matches the input.
    for (int number = 1; std::getline(input, line); ++number) {
        const std::size_t start = line.find_first_not_of(BLANKS);
        if (start == line.npos || line[start] == '#') continue;
        try {
            runCommand(driver, Words(line), output);
        } catch (const std::exception& failure) {
            throw DriverError("line " + std::to_string(number) + ": " + line + ": " + failure.what());
        }
    }
}

}  // namespace varnelt::test
