#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/editor_proxy.h"
#include "document/template.h"
#include "support/ui/test_shell.h"

namespace varnelt::document {
class TemplateLoaderProxy;
class TemplateProxy;
}  // namespace varnelt::document

/// The editor's document without the canvas: the real catalogue and asset lists, and the proxies through which a
/// package is opened, its background loaded and its layers built, in the order that the editor's commands use.
///
///     test::DocumentRun run;
///     run.open(test::shippedTemplate("4000"));
///     EXPECT_EQ(run.heard(), (std::vector<std::string>{"AddMask", ...}));
namespace varnelt::test {

/// A shipped template package: "4000", "4000_l" or "4000_p".
Bytes shippedTemplate(const std::string& file);
/// That package with its "theme.xml" changed: each `from` replaced by its `to`, which must be found.
Bytes withTheme(const std::string& file, const std::vector<std::pair<std::string, std::string>>& replacements);
/// A shipped package's "theme.xml".
std::string shippedTheme(const std::string& file);
/// The theme with its first layer named `name` (the shipped form's kind) standing `count` times in its place.
std::string withLayerRepeated(const std::string& theme, const std::string& name, std::size_t count);
/// The square template with its top callout standing `count` times, each holding `characters` characters of words and
/// placed a little lower than the one before: a picture that takes long to draw and to save.
Bytes calloutsOfWords(std::size_t count, std::size_t characters);
/// `frames` square frames of `side` pixels, row by row on as small a sheet as holds them, each a gradient with a band
/// that moves from frame to frame: an animation whose every frame the quantiser and the compressor work through.
BitmapData frameSheet(int frames, int side);
/// The animated template with that sheet in place of its own.
Bytes animationOfFrames(int frames, int side);
/// The package with one entry replaced, or taken out when `bytes` is none.
Bytes withEntry(const Bytes& package, const std::string& name, std::optional<Bytes> bytes);
/// The package with `first` as a second entry named "theme.xml", before its own.
Bytes withThemeTwice(const Bytes& package, Bytes first);
/// A JPEG or a PNG followed, before its pixels, by `bytes` of what a sender may pad a picture with: application
/// segments of a JPEG, each as long as a segment may be, or one private chunk of a PNG.
Bytes paddedPicture(const Bytes& picture, std::size_t bytes);
/// The names of every package that the catalogue ships.
std::vector<std::string> shippedTemplates();

class DocumentRun : public TestShell {
public:
    explicit DocumentRun(TestOptions options = {});
    ~DocumentRun();

    /// Closes the editor that is open, and opens one anew.
    void openEditor(const document::EditorInputs& inputs = {});
    void closeEditor();

    /// Opens the package in a new editor, loads its background, settles the crop as the canvas does, and builds the
    /// layers. Returns whether the build completed; `errors()` says why not.
    bool open(const Bytes& package, document::EditorInputs inputs = {});
    /// All of that but the build. Returns whether the background loaded.
    bool prepare(const Bytes& package, document::EditorInputs inputs = {});
    /// Writes the document as a package, as saving a picture does. Throws when that fails.
    Bytes save(const std::string& gid = "1700000000000", const std::string& title = "Saved");
    Result<Bytes> trySave(const std::string& gid = "1700000000000", const std::string& title = "Saved");

    document::TemplateProxy& store() const;
    document::TemplateLoaderProxy& loader() const;
    const std::shared_ptr<document::Template>& document() const;

    /// What the document store has told the canvas and the editor, in order, since the editor opened.
    const std::vector<std::string>& heard() const;
    /// The messages of "TemplateProxyErrorBuild", in order.
    const std::vector<std::string>& errors() const;

private:
    struct Log;
    std::shared_ptr<Log> log_;
};

}  // namespace varnelt::test
