// What the editor shows is what is saved: every text breaks its lines at the same places on the canvas, at every zoom
// and detail, on every device, and in the saved picture at its own size.

#include <gtest/gtest.h>

#include <sstream>

#include "canvas/canvas/canvas.h"
#include "canvas/layers/callout_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/layers/text_layer.h"
#include "canvas/text/constrained_text_block.h"
#include "canvas/text/text_block.h"
#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/crop_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/style/apply_preset.h"
#include "support/canvas/canvas_run.h"

namespace varnelt::canvas {
namespace {

using namespace document;

/// A text and where it lies. A callout is one of the shipped bubbles, in its style's font unless another is named;
/// a free text has no bubble.
struct Case {
    std::string text;
    std::optional<int> callout;
    std::string font;
    std::vector<double> scales;
};

/// Texts whose words fill their lines to about their ends at some of the scales, where the width that a line
/// measures at one size and at another decides the break.
const Case CASES[] = {
    {"Is this the 8:15?", 0, "", {0.3, 0.37, 0.45, 0.52, 0.6, 0.71, 0.85, 1.1}},
    {"When the pizza arrives before you finish telling everyone that you will cook tonight",
     0,
     "",
     {0.31, 0.42, 0.5, 0.66, 0.9}},
    {"Nobody: absolutely nobody. Me at 3 am: one more episode", 1, "Roboto", {0.33, 0.41, 0.58, 0.77}},
    {"mmm iii WWW lll mmm iii WWW lll", 3, "", {0.35, 0.47, 0.62}},
    {"Été à Zürich, déjà vu: ça va?", 6, "", {0.4, 0.55, 0.8}},
    {"Me explaining the plan\nto my cat at 6 am", 8, "", {0.44, 0.7}},
    {"free text stays\non its own lines", std::nullopt, "", {0.5, 1.3}},
};

/// Each case at each of its scales, as a layer of its own.
struct Placed {
    std::string what;
    std::shared_ptr<Layer> view;
};

/// The lines of each layer's text, one layer a line: the lines joined by " / ".
std::vector<std::string> linesOf(const std::vector<Placed>& placed) {
    std::vector<std::string> all;
    for (const Placed& each : placed) {
        std::vector<std::string> lines;
        if (const auto callout = std::dynamic_pointer_cast<CalloutLayer>(each.view)) {
            lines = callout->text()->textBlock()->lineTexts();
        } else {
            lines = std::static_pointer_cast<TextLayer>(each.view)->textBlock()->lineTexts();
        }
        std::ostringstream joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
            joined << (i ? " / " : "") << line;
        }
        all.push_back(joined.str());
    }
    return all;
}

class LineBreaksTest : public testing::TestWithParam<DeviceProfile> {
protected:
    void SetUp() override {
        // The photo of a landscape editor, as wide as the one that showed the fault.
        ASSERT_TRUE(run.openPhoto(*BitmapData::opaque(1000, 750, 0x3C78C8)));
    }

    std::vector<Placed> place() {
        const auto& callouts = run.facade().retrieveProxy<catalog::CalloutsListProxy>()->callouts();
        std::vector<Placed> placed;
        for (const Case& c : CASES) {
            for (const double scale : c.scales) {
                const std::string what = c.text.substr(0, 24) + " at " + std::to_string(scale);
                if (!c.callout) {
                    const auto model = std::make_shared<TextLayerModel>(c.text);
                    model->centerOnAdd = false;
                    model->placement.scaleX = model->placement.scaleY = scale;
                    run.document()->addLayer(model);
                    run.viewport().addText(model);
                    placed.push_back({what, run.viewport().layersManager().findByModel(model)});
                    continue;
                }
                const auto model = std::make_shared<CalloutLayerModel>(callouts.at(*c.callout));
                EXPECT_TRUE(run.await<Result<void>>([&](auto done) { model->loadArtwork(done); }));
                Scope waiting;
                ApplyPreset::toCallout(*model, waiting.pending([] {}));
                run.settle();
                model->constrainedText.text = c.text;
                if (!c.font.empty()) model->constrainedText.font = c.font;
                model->centerOnAdd = false;
                model->placement.scaleX = model->placement.scaleY = scale;
                model->placement.setPosition({40, 40});
                run.document()->addLayer(model);
                run.viewport().addCallout(model, false);
                placed.push_back({what, run.viewport().layersManager().findByModel(model)});
            }
        }
        return placed;
    }

    test::CanvasRun run{{.device = GetParam()}};
};

TEST_P(LineBreaksTest, TheCanvasAtEveryZoomAndDetailBreaksEveryTextWhereTheSavedPictureDoes) {
    const std::vector<Placed> placed = place();
    auto& crop = *run.document()->cropLayerModel();
    const Size output{double(crop.imageWidth), double(crop.imageHeight)};

    // The saved picture at its own size, and at others that a crop gives it.
    const auto saved = [&](Size size) {
        crop.imageWidth = int(size.width);
        crop.imageHeight = int(size.height);
        const auto save = run.viewport().createSaveCanvas(crop.imageWidth, crop.imageHeight);
        EXPECT_TRUE(save);
        auto lines = linesOf(placed);
        run.viewport().restore();
        return lines;
    };
    const std::vector<std::string> expected = saved(output);
    for (const Size size : {Size{2048, 1536}, Size{517, 388}}) {
        const auto lines = saved(size);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(lines[i], expected[i]) << placed[i].what << ", saved at " << size.width;
        }
    }

    const auto& canvas = run.viewport().currentCanvas();
    const double shown = canvas->viewportWidth();
    for (const double zoom : {1.0, 0.61, 1.93, 3.3}) {
        for (const double detail : {1.0, 0.5, 0.27}) {
            canvas->setViewportWidth(shown * zoom);
            canvas->setDetail(detail);
            canvas->invalidate();
            const auto lines = linesOf(placed);
            for (std::size_t i = 0; i < placed.size(); ++i) {
                EXPECT_EQ(lines[i], expected[i])
                    << placed[i].what << ", zoom " << canvas->zoom() << " (detail " << detail << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, LineBreaksTest, testing::Values(PHONE, TABLET, DESKTOP),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelt::canvas
