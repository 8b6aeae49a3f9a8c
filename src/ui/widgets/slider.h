#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/time/timer.h"
#include "ui/view/view.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// What a slider reports, each with a value from 0 to 1.
struct SliderEvent {
    /// The knob was pressed. It carries 0, not the value: listeners that want it read `percent()`.
    static constexpr Event<double> START{"SliderEvent.Start"};
    /// Once a frame while the knob is held, whether or not it moved.
    static constexpr Event<double> UPDATE{"SliderEvent.Update"};
    /// The finger lifted, wherever it was.
    static constexpr Event<double> STOP{"SliderEvent.Stop"};
};

/// A slider's starting value, from the editor's selection.
class SliderModel : public context::ViewModel {
public:
    using ViewModel::ViewModel;

    std::optional<double> percent;
};

/// A labelled control for a value from 0 to 1, of which only the knob moves. In portrait the track lies under the label
/// and grows to the right; in landscape it stands under the (shorter) label and grows upwards. It takes the form of
/// the orientation in which it is drawn.
class Slider : public View {
public:
    enum class LabelAlign { Left, Right };

    /// An empty label shows none. `width` is, in pixels, the track's length in portrait and the slider's height in
    /// landscape; without one the track is as short as its picture allows.
    explicit Slider(std::string label = {}, std::string labelLandscape = {}, double width = MEASURED);

    double percent() const { return percent_; }
    /// Moves the knob and the fill once the slider is drawn.
    void setPercent(double percent);

    /// Resizes the track of a drawn slider, lays it out again and shows the value again.
    void setSliderWidth(double width);

    LabelAlign labelAlign() const { return labelAlign_; }
    /// Read when the slider is laid out.
    void setLabelAlign(LabelAlign align) { labelAlign_ = align; }
    /// In portrait, the track's distance from the top is this times the scale factor; the label's height replaces it
    /// when a labelled slider is drawn.
    double labelOffset() const { return labelOffset_; }
    void setLabelOffset(double offset) { labelOffset_ = offset; }

    /// In landscape, the drawn width.
    double getWidth() const override;
    /// In landscape, down to the track's end.
    double getHeight() const override;

protected:
    void onDraw(bool propagate) override;
    /// Lays the slider out.
    void onAdded() override;
    void onModelAvailable() override;
    void onDestroy() override;

private:
    void sizeTrack();
    void layout();
    /// Puts the knob and the fill where the value says.
    void showValue();
    /// Reads the value off the knob, and shows the fill up to it.
    void readKnob();
    void showFill();

    void startDragging();
    void stopDragging();

    std::string label_;
    std::string labelLandscape_;
    bool landscape_ = false;
    double percent_ = 0;
    double labelOffset_;
    LabelAlign labelAlign_ = LabelAlign::Left;

    std::shared_ptr<NineSliceBitmap> track_;
    std::shared_ptr<NineSliceBitmap> fill_;
    std::shared_ptr<ImageView> knob_;
    std::shared_ptr<TextView> labelView_;
    /// Where the knob's centre may go: a line across in portrait, down in landscape.
    Rect range_;

    Timer updates_{FRAME_PERIOD};
    Scope dragging_{scope()};
};

}  // namespace varnelt::ui
