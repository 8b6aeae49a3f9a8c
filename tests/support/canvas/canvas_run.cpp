/*
 * Draws a document on a real viewport for tests, with listeners standing in for the editor's
 * mediator. The open functions prepare the document, and startCanvas() then makes a fresh view,
 * viewport and mediator and waits for the background. From then on, layers that the store
 * announces on the facade reach the viewport through those listeners, and selections go back from
 * the viewport to the store. The viewport must exist before its picture is taken, so one of the
 * open functions has to come first.
 */
#include "support/canvas/canvas_run.h"

#include <cstdlib>
#include <fstream>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "context/context.h"
#include "document/notifications.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "platform/display/stage.h"
#include "platform/image/codecs.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::test {
namespace {

using namespace document;
using canvas::CanvasNotification;
using canvas::Viewport;
using canvas::ViewportEvent;

/// The editor's menu bar, in dp.
constexpr double MENU_HEIGHT = 96;

}  // namespace

// Reads the thumbnail straight out of the packed archive, so no run and no unpacked assets are
// needed. Whichever step fails, its error message is thrown.
BitmapData shippedThumbnail(const std::string& id) {
    std::ifstream file(Folders::underHome("/").app / "assets/assets.zip", std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(file), {}};
    auto archive = ZipArchive::open(toBytes(content));
    if (!archive) throw std::runtime_error(archive.error().message);
    auto bytes = archive->read("assets/templates/" + id + "/thumb.jpg");
    if (!bytes) throw std::runtime_error(bytes.error().message);
    auto picture = decodeImage(*bytes);
    if (!picture) throw std::runtime_error(picture.error().message);
    return *picture;
}

CanvasRun::CanvasRun(TestOptions options) : DocumentRun(std::move(options)) {}

// The body runs before the DocumentRun part is destroyed, so the viewport is taken down while the
// base it was built on is still there.
CanvasRun::~CanvasRun() {
    closeCanvas();
}

// May be called with no canvas or twice in a row, since each pointer is tested before use and
// reset after. The viewport is destroyed while its parent sprite is still in place, and the
// mediator goes too because its listeners refer to that viewport.
void CanvasRun::closeCanvas() {
    if (viewport_) viewport_->destroy();
    if (editorView_) editorView_->removeFromParent();
    viewport_.reset();
    editorView_.reset();
    mediator_.reset();
}

void CanvasRun::startCanvas() {
    closeCanvas();
    editorView_ = stage().addChild(std::make_shared<Sprite>());
    viewport_ = std::make_shared<Viewport>(*editorView_, document(), dp(MENU_HEIGHT));

    // What the editor's mediator and its commands do with the canvas.
    mediator_ = std::make_shared<Object>();
    mvc::Facade& bus = facade();
    // The listeners capture this plain reference, not the shared pointer, so they must not outlive
    // the viewport. closeCanvas() drops both together.
    Viewport& view = *viewport_;
    mediator_->listen(bus, ADD_STAMP.event,
                      [&view](const AddedLayer<StampLayerModel>& added) { view.addStamp(added.model, added.select); });
    mediator_->listen(bus, ADD_CUTOUT.event, [&view](const AddedLayer<CutoutLayerModel>& added) {
        view.addCutout(added.model, added.select);
    });
    mediator_->listen(bus, ADD_CALLOUT.event, [&view](const AddedLayer<CalloutLayerModel>& added) {
        view.addCallout(added.model, added.select);
    });
    mediator_->listen(bus, ADD_FRAME.event,
                      [&view](const AddedFrame& added) { view.addFrame(added.model, added.replaced); });
    mediator_->listen(bus, ADD_MASK.event,
                      [&view](const std::shared_ptr<MaskLayerModel>& mask) { view.addMask(mask); });
    mediator_->listen(bus, ADD_TEXT.event,
                      [&view](const std::shared_ptr<TextLayerModel>& text) { view.addText(text); });
    // The store learns of the selected model before the viewport selects the layer.
    mediator_->listen(view, ViewportEvent::SELECT_LAYER, [this, &view](const std::shared_ptr<canvas::Layer>& layer) {
        store().selectModel(layer->model());
        view.selectLayer(layer);
    });
    mediator_->listen(view, ViewportEvent::DESELECT, [this] { store().deselectModel(); });

    bool loaded = false;
    Scope waiting;
    // The listener is added before draw(), so a background that completes during the call is
    // noticed too.
    view.addEventListener(ViewportEvent::BACKGROUND_COMPLETE, waiting.pending([&] { loaded = true; }));
    view.draw();
    settle();
    if (!loaded) throw std::runtime_error("The background never loaded");
    const auto& background = *document()->background();
    // The output size starts as the background's own: a background of 800 by 600 gives a crop of
    // that size. It is chosen before createCrop(), and savePicture() later reads its width and
    // height from the same crop model.
    document()->cropLayerModel()->chooseOutputSize(background.size());
    view.createCrop();
}

// When prepare() fails, no new canvas is started. Otherwise the canvas comes before the build,
// because the build's layers are drawn by listeners that startCanvas() adds. A document without a
// layout skips the build and shows its background alone.
bool CanvasRun::open(const Bytes& package, EditorInputs inputs) {
    if (!prepare(package, std::move(inputs))) return false;
    startCanvas();
    if (document()->hasLayout) {
        store().build(loader().getTemplateXML());
        settle();
    }
    viewport_->enableAll();
    return errors().empty();
}

bool CanvasRun::openPhoto(const BitmapData& photo) {
    openEditor();
    store().buildFromBackgroundBD(photo);
    const auto background = document()->background();
    // The background is loaded and settled before the canvas is made from the document. One that
    // does not arrive on the canvas throws from startCanvas() instead of giving false.
    background->load();
    settle();
    startCanvas();
    viewport_->enableAll();
    return true;
}

bool CanvasRun::openAnimation(Bytes sheet, const FrameSheet& frames) {
    openEditor();
    store().buildFromBackground(std::move(sheet), frames);
    startCanvas();
    viewport_->enableAll();
    // The result tells whether the document counts as animated after being built from the sheet.
    return document()->animated();
}

Result<BitmapData> CanvasRun::savePicture() {
    const auto& crop = *document()->cropLayerModel();
    const auto save = viewport_->createSaveCanvas(crop.imageWidth, crop.imageHeight);
    if (!save) return Error{ErrorCode::Invalid, "No working canvas"};
    // The snapshot must be taken before restore() puts the working canvas back. Its result is only
    // returned afterwards, so a failed snapshot still restores the canvas.
    auto picture = save->takeSnapshot();
    viewport_->restore();
    return picture;
}

BitmapData CanvasRun::screenPicture() const {
    auto picture = viewport_->currentCanvas()->takeSnapshot();
    // A failed snapshot gives an empty bitmap, which shot() passes over.
    return picture ? *picture : BitmapData{};
}

void CanvasRun::shot(const BitmapData& picture, const std::string& name) {
    const char* folder = std::getenv("VARNELT_SHOT_DIR");
    // Without the variable, or with an empty picture, nothing is written. The folder must already
    // exist, as the stream creates only the file.
    if (!folder || !picture) return;
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << asText(*encodePng(picture));
}

}  // namespace varnelt::test
