#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/input/touch.h"
#include "support/driver.h"

namespace varnelt::test {

/// An empty phone stage, and boxes to put on it.
class TouchFixture : public testing::Test {
protected:
    static std::shared_ptr<Sprite> box(Sprite& parent, std::string name, const Rect& rect = {}) {
        const auto sprite = parent.addChild(std::make_shared<Sprite>());
        sprite->setName(std::move(name));
        sprite->setPosition(rect.topLeft());
        if (!rect.empty()) sprite->graphics().drawRect({0, 0, rect.width, rect.height}, SolidPaint{});
        return sprite;
    }

    /// Writes "event@name" to `heard` whenever `object` hears one of `events`.
    void record(InteractiveObject& object, const std::vector<Event<TouchEvent>>& events) {
        for (const auto& event : events) {
            const std::string entry = std::string(event.name) + "@" + object.name();
            object.addEventListener(event, run.pending([this, entry] { heard.push_back(entry); }));
        }
    }

    TestRuntime run;
    Driver driver{run};
    std::vector<std::string> heard;
};

}  // namespace varnelt::test
