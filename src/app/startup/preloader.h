#pragma once

#include <memory>

#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"

namespace varnelt::app {

/// The splash: a picture that covers the stage, under everything else, until the gallery is on its way.
class Preloader : public Sprite {
public:
    /// Without its picture it stays blank: that alone is no reason not to start.
    Preloader();

    /// Takes the splash off the stage, if it is there.
    static void dismiss();

private:
    void fit();

    std::shared_ptr<Bitmap> splash_;
};

}  // namespace varnelt::app
