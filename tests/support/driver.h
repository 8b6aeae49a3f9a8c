#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/bitmap_data.h"
#include "support/screen.h"
#include "support/test_runtime.h"

namespace varnelt::test {

/// What the driver throws when it cannot do as it is told. It fails a test, and says what was on screen.
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A finger, a keyboard and a pair of eyes for whatever is on the stage. Every touch goes through hit testing, and
/// every action settles after itself.
///
///     driver.tap(Target::image("gallery/open-blank"));
///     driver.tap("OK");
///     driver.see(Target::view("MemeRenderer", 2));
class Driver {
public:
    static constexpr Duration DRAG_TIME = 300ms;

    explicit Driver(TestRuntime& run) : run_(run) {}

    /// While it is off, an action takes only its own time, and leaves the tweens that it starts under way.
    void setAutoSettle(bool on) { autoSettle_ = on; }

    /// At the centre of what shows of the target, also when something covers it. Two taps in a row are a double click
    /// unless time passes between them.
    void tap(const Target& target);
    void doubleTap(const Target& target);
    void hold(const Target& target, Duration duration);
    /// At an even speed, and lifting in full swing.
    void drag(const Target& from, Point to, Duration duration = DRAG_TIME);
    void press(const Target& target);
    void move(Point to);
    void release();
    /// Two fingers about a point; `degrees` are clockwise.
    void pinch(Point center, double scale, double degrees = 0);
    /// The wheel over the target, or a trackpad's scrolling: `drag` is how far a finger would drag what lies there.
    /// What nobody scrolls, `scale` pinches.
    void wheel(const Target& target, Point drag, double scale = 1);

    /// Into the focused input, key by key. "\n" is Enter and "\b" is Backspace.
    void type(std::string_view text);
    /// The back key. While a file dialog is open it cancels that instead, and a screen of the host (the camera) takes
    /// it.
    void back();
    /// That the back key closes what is `shown`, and that it acted on nothing `beneath`, which does not show.
    void backCloses(const Target& shown, const Target& beneath);
    /// What the window manager's close asks of the app.
    void closeWindow();
    /// Answers the file dialog, library picker or camera that is open, or else the next one. An empty path cancels.
    void pick(const Path& file);

    void wait(Duration duration);
    void settle();

    void see(const Target& target) const;
    void absent(const Target& target) const;
    /// Fails if the screen's layout has a fault that the layout rules do not allow: texts over one another or over
    /// another's control, views cut off by the stage or reaching beyond their panel, interface pictures drawn at
    /// another size than their own.
    void check() const;
    bool sees(const Target& target) const { return target.find().has_value(); }
    /// Whether it is on screen and nothing keeps a tap from it.
    bool canReach(const Target& target) const;
    /// How many fit, whatever the target's index.
    int count(const Target& target) const { return static_cast<int>(target.matches().size()); }
    /// Around what shows of it, on the stage.
    Rect rectOf(const Target& target) const { return sight(target).rect; }

    /// Every `T` on screen, subclasses included, in the order in which a target's index counts.
    template <class T>
    std::vector<std::shared_ptr<T>> all() const {
        std::vector<Sighting> sightings = surveyScreen();
        std::erase_if(sightings, [](const Sighting& sighting) { return !dynamic_cast<T*>(sighting.object.get()); });
        std::vector<std::shared_ptr<T>> found;
        for (const Sighting& sighting : inCountingOrder(std::move(sightings))) {
            found.push_back(std::dynamic_pointer_cast<T>(sighting.object));
        }
        return found;
    }
    /// One of `all<T>()`, which must be there.
    template <class T>
    std::shared_ptr<T> find(std::size_t index = 0) const {
        const auto found = all<T>();
        if (index >= found.size()) failOnScreen("no view of that type has the number " + std::to_string(index));
        return found[index];
    }

    /// The stage with its text inputs.
    BitmapData picture() const;
    /// Writes that as a PNG.
    void shot(const Path& file) const;
    std::string tree() const { return describeScreen(); }

private:
    [[noreturn]] static void failOnScreen(const std::string& problem);
    Sighting sight(const Target& target) const;
    Point aimAt(const Target& target);
    void touchDown(Point position);
    void touchMove(Point position);
    void touchUp();
    void finishAction();

    TestRuntime& run_;
    std::optional<Point> finger_;
    bool autoSettle_ = true;
};

}  // namespace varnelt::test
