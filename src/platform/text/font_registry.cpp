/*
 * Maps the names that text uses to font files that Qt has been given under made-up families. Added
 * files are installed at once, while shipped ones are read when their font is first used. A format
 * is resolved through its font's entry to a regular or bold face, or to the host's sans-serif
 * where there is neither, and the resulting typeface is cached in that entry until a file is added
 * to it.
 */
#include "platform/text/font_registry.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QRawFont>

#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/runtime.h"
#include "platform/text/font_file.h"
#include "platform/text/text_field.h"
#include "platform/text/typeface.h"

namespace varnelt::inline platform {
namespace {

constexpr std::string_view DEFAULT_FONT = "Roboto";
constexpr std::array<std::string_view, 2> DEFAULT_FONT_ALIASES{"DefaultFont", "_sans"};

std::string_view withoutAlias(std::string_view name) {
    return std::ranges::count(DEFAULT_FONT_ALIASES, name) > 0 ? DEFAULT_FONT : name;
}

QByteArray toByteArray(ByteView bytes) {
    return {asText(bytes).data(), qsizetype(bytes.size())};
}

// A font passes with a positive line height and at least one character between U+0021 and the
// surrogates. The search ends at the first one found.
bool canSetText(const QRawFont& font) {
    if (!font.isValid() || font.ascent() + font.descent() <= 0) return false;
    for (uint character = 0x21; character < 0xD800; ++character) {
        if (font.supportsCharacter(character)) return true;
    }
    return false;
}

/// Qt keeps a file until the process ends. The family comes from the content, so each file is handed over only once.
Result<FontRegistry::Face> install(ByteView file) {
    const QByteArray original = toByteArray(file);
    // "F" and 40 hex digits make 41 ASCII letters, as `withFamilyName` needs. Equal content gives
    // an equal family, which is how `hasFamily` below recognises a file that Qt already has.
    const QString family = "F" + QCryptographicHash::hash(original, QCryptographicHash::Sha1).toHex();
    const auto renamed = withFamilyName(file, family.toStdString());
    if (!renamed) return renamed.error();

    const Error unreadable{ErrorCode::Invalid, "The font is damaged: it cannot be read"};
    // Read from the original bytes, because the renamed copy would give the made-up family as the
    // declared one.
    const QRawFont font(original, Typeface::EM, QFont::PreferNoHinting);
    if (!canSetText(font)) return unreadable;
    if (!QFontDatabase::hasFamily(family)) QFontDatabase::addApplicationFontFromData(toByteArray(*renamed));
    const QStringList styles = QFontDatabase::styles(family);
    if (styles.isEmpty()) return unreadable;
    return FontRegistry::Face{family, font.familyName(), QFontDatabase::weight(family, styles.first())};
}

std::optional<FontRegistry::Face> installShipped(const std::string& fileName) {
    const auto file = files().read(folders().app / "fonts" / fileName);
    const auto face = file ? install(*file) : file.error();
    if (face) return *face;
    trace("Using the host's font for " + fileName + ": " + face.error().message);
    return std::nullopt;
}

}  // namespace

FontRegistry::FontRegistry() {
    fonts_[std::string(DEFAULT_FONT)].shippedAs = "Roboto";
    fonts_["Myriad Pro"].shippedAs = "OpenSans";
}

FontRegistry& FontRegistry::instance() {
    return runtime().instanceOf<FontRegistry>();
}

Result<void> FontRegistry::add(std::string_view name, ByteView file, FontWeight weight) {
    const auto face = install(file);
    if (!face) return face.error();
    // The lookup creates a missing entry, so it comes after the install: a refused file must not
    // make `has` answer true.
    Font& font = fonts_[std::string(withoutAlias(name))];
    (weight == FontWeight::Bold ? font.bold : font.regular) = *face;
    // Cached typefaces may rest on the face just replaced. Those already handed out live on with
    // their holders.
    font.typefaces.clear();
    return {};
}

bool FontRegistry::has(std::string_view name) const {
    return fonts_.contains(withoutAlias(name));
}

std::vector<std::string> FontRegistry::names() const {
    std::vector<std::string> names(DEFAULT_FONT_ALIASES.begin(), DEFAULT_FONT_ALIASES.end());
    for (const auto& [name, font] : fonts_) names.push_back(name);
    std::ranges::sort(names);
    return names;
}

FontRegistry::Font& FontRegistry::loaded(std::string_view name) {
    auto found = fonts_.find(name);
    // An unknown name falls back to the default font. Aliases arrive there the same way, as they
    // are never keys of the map.
    Font& font = (found != fonts_.end() ? found : fonts_.find(DEFAULT_FONT))->second;
    if (!font.shippedAs.empty()) {
        // Emptied before the reading, so the files are tried once even if they fail. A weight that
        // was added earlier is kept, and only the missing one is read.
        const std::string stem = std::exchange(font.shippedAs, {});
        if (!font.regular) font.regular = installShipped(stem + "-Regular.ttf");
        if (!font.bold) font.bold = installShipped(stem + "-Bold.ttf");
    }
    return font;
}

std::shared_ptr<const Typeface> FontRegistry::typeface(const TextFormat& format) {
    Font& font = loaded(format.font);
    auto& typeface = font.typefaces[{format.bold, format.italic}];
    if (typeface) return typeface;

    // A font with only a bold file uses it for regular text too.
    const bool inBoldFile = font.bold && (format.bold || !font.regular);
    const Face hostFace{.family = "sans-serif", .weight = format.bold ? QFont::Bold : QFont::Normal};
    const Face face = inBoldFile ? *font.bold : font.regular.value_or(hostFace);
    // A regular face of weight 400 is thickened for bold text, one of 700 is not. The host's face
    // never is, since it is asked for in bold already.
    const bool thickened = format.bold && !inBoldFile && face.weight < QFont::DemiBold;
    typeface = std::make_shared<Typeface>(face.family, face.weight, format.italic, thickened);
    return typeface;
}

std::optional<FontRegistry::Face> FontRegistry::closestFace(const std::string& family, int weight) {
    // Without the check, `loaded` would answer an unknown family with the default font, whose
    // faces would then pass as a match.
    const Font* named = has(family) ? &loaded(family) : nullptr;
    std::optional<Face> closest;
    for (const auto& [name, font] : fonts_) {
        for (const auto& face : {font.regular, font.bold}) {
            if (!face || (&font != named && face->declaredFamily.toStdString() != family)) continue;
            // For weight 500, a face of 400 wins over one of 700. On a tie the earlier face stays:
            // by name, then regular before bold.
            if (!closest || std::abs(face->weight - weight) < std::abs(closest->weight - weight)) closest = face;
        }
    }
    return closest;
}

QFont qtFont(const TextFormat& format) {
    const auto typeface = FontRegistry::instance().typeface(format);
    QFont font = typeface->font();
    // A pixel size must be above zero, so a size of 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, roundHalfUp(format.size)));
    if (typeface->thickened()) font.setBold(true);
    return font;
}

Result<void> Fonts::add(std::string_view name, ByteView file, FontWeight weight) {
    return FontRegistry::instance().add(name, file, weight);
}

bool Fonts::has(std::string_view name) {
    return FontRegistry::instance().has(name);
}

std::vector<std::string> Fonts::names() {
    return FontRegistry::instance().names();
}

}  // namespace varnelt::inline platform
