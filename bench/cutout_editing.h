/*
 * Prepares a canvas with one selected cutout in edit mode, shared by the brush benchmarks, which
 * then send strokes straight to the returned layer.
 */
#pragma once

// A cutout of 1000² on a phone's canvas, rendered at its own pixels and open for the brush.

#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/canvas/canvas.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/viewport/viewport.h"
#include "catalog/items/item_models.h"
#include "document/layers/stamp_layer_model.h"
#include "support/canvas/canvas_run.h"

namespace varnelt {

// The caller owns the run and must keep it for as long as it uses the layer.
inline std::shared_ptr<canvas::CutoutLayer> cutoutOpenForTheBrush(test::CanvasRun& run, benchmark::State& state) {
    run.openPhoto(*BitmapData::opaque(1000, 1000, 0x607080));
    const auto model =
        std::make_shared<document::CutoutLayerModel>(std::make_shared<catalog::CutoutModel>(catalog::Cutout{}));
    model->setPicture(*BitmapData::opaque(1000, 1000, 0x30A050));
    model->centerOnAdd = false;
    const double zoom = run.viewport().currentCanvas()->zoom();
    // Cancels the canvas zoom: at a zoom of 0.5 the scale is 2, so 1000 picture pixels cover 1000
    // pixels on screen. The width check below confirms it.
    model->placement.scaleX = model->placement.scaleY = 1 / zoom;
    run.document()->addLayer(model);
    run.viewport().addCutout(model, true);
    const auto view = std::static_pointer_cast<canvas::CutoutLayer>(run.viewport().layersManager().findByModel(model));
    view->editMode();
    if (view->layerBuffer().width() != 1000) state.SkipWithError("the cutout is not 1000 pixels wide");
    return view;
}

}  // namespace varnelt
