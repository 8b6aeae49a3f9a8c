/*
 * Splits a callout movie into its artwork and the rectangle where words go, and draws the two
 * together again for any text. makeBubble takes the "textBox" element out and keeps only its area,
 * so drawBubble works from that rectangle alone.
 */
#include "packer/catalogue/bubble.h"

#include "packer/catalogue/lettering.h"
#include "packer/catalogue/source.h"

namespace varnelt::packer {

Bubble makeBubble(int id, Bytes movie, TextStyle style, const std::string& sample) {
    if (!std::holds_alternative<Color>(style.face.paint)) throw Defect("a callout's text needs a plain colour");
    Artwork artwork = loadArtwork(std::move(movie));
    const auto textBox = artwork.movie->childByName("textBox");
    if (!textBox) throw Defect("a callout needs a top-level element with the id \"textBox\"");
    // The element is top-level, so these are the movie's own coordinates, which drawBubble scales
    // along with the artwork.
    const Rect box = textBox->boundsInParent();
    if (box.empty()) throw Defect("the \"textBox\" has no area");
    textBox->removeFromParent();

    Bubble bubble{id, std::move(artwork), box, std::move(style), {}};
    // Drawn large and then reduced: at the icon's own size the margins of the text box would crowd out the text.
    const Size size = bubble.artwork.movie->declaredSize();
    const double scale = fitScale(size, 2 * ICON_SIDE);
    const BitmapData large = drawBubble(bubble, sample, {size.width * scale, size.height * scale});
    bubble.icon = png(fitted(trimmed(large), ICON_SIDE));
    return bubble;
}

BitmapData drawBubble(const Bubble& bubble, const std::string& text, Size size) {
    const Size declared = bubble.artwork.movie->declaredSize();
    const Matrix scaling = Matrix{}.scale(size.width / declared.width, size.height / declared.height);
    BitmapData picture = must(BitmapData::transparent(size.width, size.height));
    picture.draw(*bubble.artwork.movie, {.matrix = scaling});
    // The axes may be stretched differently. A 200 × 100 bubble drawn at 400 × 300 has factors 2
    // and 3, and its text shadow uses their mean, 2.5.
    const auto words = fitText(bubble.style, text, scaling.map(bubble.textBox), (scaling.a + scaling.d) / 2);
    picture.draw(*words, {.matrix = words->matrix()});
    return picture;
}

}  // namespace varnelt::packer
