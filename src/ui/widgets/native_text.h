#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"
#include "platform/text/text_input.h"

namespace varnelt::ui {

/// The host's own text box, which lies above everything on the stage, in a container that can go into the display
/// list. The box follows the container's position, width and font, under an optional rounded border, and can be
/// swapped for a picture of itself while app content must show above it.
///
/// The container's x and y are the box's place on the stage, whatever the container's parents are: an owner inside a
/// moved container converts its point to stage coordinates first. Only writes through this class place the box again.
/// The box goes for good when the container leaves the stage.
///
/// Listeners for the input's events (`TextInput::CHANGE` and the others) on the container hear the box's.
class NativeText : public Sprite {
public:
    /// Many-line for more than one line.
    explicit NativeText(unsigned numberOfLines = 1);
    ~NativeText() override;

    /// Null once the box has gone.
    const std::shared_ptr<TextInput>& nativeField() const { return field_; }

    void setX(double x) { setPosition(x, y()); }
    void setY(double y) { setPosition(x(), y); }
    void setPosition(double x, double y);
    void setPosition(Point position) { setPosition(position.x, position.y); }

    /// Whole pixels.
    double width() const override { return width_; }
    void setWidth(double width) override;
    /// The height of the last placement; it cannot be set.
    double height() const override { return height_; }
    void setHeight(double) override {}
    /// How tall the box shows on the stage, which for many lines is more than `height`: what lies behind it, or
    /// below it, must allow for this.
    double shownHeight() const;

    void setFontSize(unsigned size);
    unsigned borderThickness() const { return borderThickness_; }
    void setBorderThickness(unsigned thickness);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color color);
    unsigned borderCornerSize() const { return borderCornerSize_; }
    void setBorderCornerSize(unsigned size);

    std::string text() const;
    void setText(const std::string& text);
    /// Shows or hides the box alone; the container and its border stay as they are.
    void setVisible(bool visible);

    // These change the box without placing it again.
    void setFontFamily(std::string family);
    void setFontWeight(bool bold);
    void setFontPosture(bool italic);
    void setColor(Color color);
    void setTextAlign(TextAlign align);
    void setMaxChars(int count);
    void setRestrict(std::string allowed);
    void setEditable(bool editable);
    void setDisplayAsPassword(bool password);
    void setSoftKeyboardType(TextInputStyle::Keyboard keyboard);
    void setReturnKeyLabel(TextInputStyle::ReturnKey key);
    void setAutoCapitalize(bool on);
    void setAutoCorrect(bool on);
    void setLocale(std::string locale);

    bool multiline() const { return numberOfLines_ > 1; }
    int selectionAnchorIndex() const;
    int selectionActiveIndex() const;
    void assignFocus();
    void selectRange(int anchorIndex, int activeIndex);

    /// Shows a picture of the box, with the border, in its place, and hides the box.
    void freeze();
    /// Shows the box again. Does nothing unless it is frozen.
    void unfreeze();

    /// Places the box again, if the container is on the stage.
    void render();

private:
    /// The height of a line of the box's font.
    double fontHeight() const;
    /// Where the box goes on the stage.
    Rect viewport(double fontHeight) const;
    void drawBorder(Graphics& graphics) const;
    void editStyle(const std::function<void(TextInputStyle&)>& change);
    template <class Body>
    void forward(const Event<Body>& event);
    void dispose();

    std::shared_ptr<TextInput> field_;
    std::shared_ptr<Bitmap> frozen_;
    unsigned numberOfLines_;
    double width_ = 0;
    double height_ = 0;
    unsigned borderThickness_ = 0;
    Color borderColor_ = 0x000000;
    unsigned borderCornerSize_ = 0;
};

}  // namespace varnelt::ui
