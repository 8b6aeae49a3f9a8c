// Shows a stage in a real window and writes what reaches it to standard output, one line each, for the test that
// works it from outside with a real mouse and keyboard.
//
// The stage is the desktop's, or that of the device named as the argument. A red square lies on a grey root, and a blue
// bar that scrolls by the wheel, as a list does, below it; in
// landscape the root is turned by -90 degrees and moved down by the stage's height, as the editor is. The back key
// turns the stage, to landscape and back.

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display/stage.h"
#include "platform/host/window.h"
#include "platform/input/touch.h"
#include "platform/input/transform_gesture.h"
#include "platform/runtime.h"
#include "platform/text/text_input.h"

namespace varnelt {
namespace {

constexpr Rect SQUARE{100, 300, 100, 100};
constexpr Rect INPUT{20, 20, 300, 40};
constexpr Rect SCROLLER{100, 500, 300, 100};

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

/// The colour that the screen shows under the mouse, whoever painted it.
std::string colourUnderMouse() {
    const QPoint at = QCursor::pos();
    const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    char text[16];
    std::snprintf(text, sizeof text, "%06x", pixel.isNull() ? 0 : pixel.pixel(0, 0) & 0xFFFFFF);
    return text;
}

class Probe : public Object {
public:
    Probe() {
        const Size portrait = device().screen;
        root_->graphics().drawRect({0, 0, portrait.width, portrait.height}, SolidPaint{0x808080});
        root_->setName("root");
        square_->graphics().drawRect(SQUARE, SolidPaint{0xFF0000});
        square_->setName("square");
        root_->addChild(square_);
        scroller_->graphics().drawRect(SCROLLER, SolidPaint{0x0000FF});
        scroller_->setName("scroller");
        root_->addChild(scroller_);
        listen(*scroller_, WHEEL, [](const WheelEvent& wheel) {
            wheel.take();
            say("wheel " + number(wheel.drag.x) + " " + number(wheel.drag.y));
        });
        stage().addChild(root_);
        stage().setName("stage");

        input_.setViewport(INPUT);
        input_.setAttached(true);
        listen(input_, TextInput::CHANGE, [this] { say("text " + input_.text()); });

        for (const auto* event : {&PRESS, &RELEASE, &CLICK}) {
            listen(stage(), *event, [event](const TouchEvent& touch) {
                std::string line = std::string(event->name) + " " + number(touch.stagePosition.x) + " " +
                                   number(touch.stagePosition.y) + " " + touch.target->name();
                say(event == &PRESS ? line + " " + colourUnderMouse() : line);
            });
        }
        listen(gesture_, TransformGesture::BEGAN, [] { say("gesture began"); });
        listen(gesture_, TransformGesture::CHANGED, [](const TransformStep& step) {
            say("gesture scale " + number(step.scale) + " degrees " + number(step.rotation * 180 / 3.141592653589793) +
                " at " + number(step.center.x) + " " + number(step.center.y));
        });
        listen(gesture_, TransformGesture::ENDED, [] { say("gesture ended"); });

        listen(stage(), Stage::BACK_KEY, [] {
            say("back");
            const bool portrait = stage().orientation() == Orientation::Portrait;
            stage().lockOrientation(portrait ? Orientation::Landscape : Orientation::Portrait);
        });
        listen(stage(), Stage::RESIZE, [this] {
            const bool landscape = stage().orientation() == Orientation::Landscape;
            root_->setRotation(landscape ? -90 : 0);
            root_->setY(landscape ? stage().stageHeight() : 0);
            say("resize " + std::to_string(stage().stageWidth()) + " " + std::to_string(stage().stageHeight()));
        });
    }

private:
    std::shared_ptr<Sprite> root_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> square_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> scroller_ = std::make_shared<Sprite>();
    TransformGesture gesture_{*root_};
    TextInput input_{false};
};

}  // namespace
}  // namespace varnelt

int main(int argc, char** argv) {
    using namespace varnelt;
    const auto device = DeviceProfile::named(argc > 1 ? argv[1] : "desktop");
    if (!device) return EXIT_FAILURE;
    connectToDisplay("window-probe: cannot open a display");
    const Runtime runtime({.device = *device, .folders = Folders::underHome("/nonexistent")});
    Window window("Varnelt probe", {});
    const auto probe = std::make_shared<Probe>();
    say("ready");
    return window.run();
}
