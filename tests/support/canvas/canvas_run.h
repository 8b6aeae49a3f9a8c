#pragma once

#include <memory>
#include <string>

#include "support/document/document_run.h"

namespace varnelt::canvas {
class Viewport;
}

/// The editor's document drawn on the canvas: the document run of the document tests, with a canvas controller that
/// hears the layers as the editor's mediator would, and selects a view when it asks to, as the editor does.
///
///     test::CanvasRun run;
///     run.open(test::shippedTemplate("4004"));
///     auto picture = run.savePicture();
namespace varnelt::test {

/// A shipped template's packed thumbnail.
BitmapData shippedThumbnail(const std::string& id);

class CanvasRun : public DocumentRun {
public:
    explicit CanvasRun(TestOptions options = {});
    ~CanvasRun();

    /// Opens the package, puts the working canvas on show as the editor does once the background is there, and
    /// builds the layers onto it. Returns whether the build completed.
    bool open(const Bytes& package, document::EditorInputs inputs = {});
    /// A document made from a photo alone, with no layers to build.
    bool openPhoto(const BitmapData& photo);
    /// One made from a sheet of frames.
    bool openAnimation(Bytes sheet, const document::FrameSheet& frames);

    canvas::Viewport& viewport() const { return *viewport_; }
    /// Destroys the canvas controller, as closing the editor does.
    void closeCanvas();
    /// The picture at its output size, as saving renders it; the working canvas is restored afterwards.
    Result<BitmapData> savePicture();
    /// The working canvas as it shows, without its position on the screen.
    BitmapData screenPicture() const;

    /// With VARNELT_SHOT_DIR set, writes `picture` there as a PNG file.
    static void shot(const BitmapData& picture, const std::string& name);

private:
    void startCanvas();

    std::shared_ptr<Sprite> editorView_;
    std::shared_ptr<canvas::Viewport> viewport_;
    std::shared_ptr<Object> mediator_;
};

}  // namespace varnelt::test
