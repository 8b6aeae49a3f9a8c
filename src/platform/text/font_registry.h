#pragma once

#include <QFont>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/fonts.h"

namespace varnelt::inline platform {

struct TextFormat;
class Typeface;

/// What stands behind `Fonts` during one run. Private to the platform.
class FontRegistry {
public:
    /// A font file as Qt knows it.
    struct Face {
        QString family;          ///< Made up, so that only this file has it.
        QString declaredFamily;  ///< What the file calls itself.
        int weight = QFont::Normal;
    };

    FontRegistry();
    static FontRegistry& instance();

    Result<void> add(std::string_view name, ByteView file, FontWeight weight);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;

    /// What text in this format is set in, whatever its size.
    std::shared_ptr<const Typeface> typeface(const TextFormat& format);
    /// Among the files that were added under `family` or call themselves so, the one nearest to `weight`.
    std::optional<Face> closestFace(const std::string& family, int weight);

private:
    struct Font {
        std::optional<Face> regular;
        std::optional<Face> bold;
        /// The stem of its files in the app folder, until they are read at its first use.
        std::string shippedAs;
        /// By bold and italic.
        std::map<std::pair<bool, bool>, std::shared_ptr<const Typeface>> typefaces;
    };

    Font& loaded(std::string_view name);

    std::map<std::string, Font, std::less<>> fonts_;
};

/// The format's font, fallbacks included, for a Qt widget. Its size is rounded to whole pixels.
QFont qtFont(const TextFormat& format);

}  // namespace varnelt::inline platform
