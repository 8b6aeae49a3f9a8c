#pragma once

#include <string>
#include <string_view>

namespace varnelt::document {

class Template;

struct TemplateXMLGenerator {
    static constexpr int VER = 1;

    /// The text of "theme.xml" for the document as it is now. Characters that XML forbids are left out.
    static std::string generate(const Template& document, std::string_view gid, std::string_view name);
};

}  // namespace varnelt::document
