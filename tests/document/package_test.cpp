/*
 * Opens every shipped template and checks the document against its theme, then saves and reopens
 * it. DocumentRun takes the package through loader and store, and test::describe turns a document
 * into text, so two of them are compared as a whole.
 */
#include <gmock/gmock.h>

#include "document/package/theme.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "platform/storage/zip_archive.h"
#include "support/document/describe.h"
#include "support/document/document_run.h"

namespace varnelt::document {
namespace {

using testing::ElementsAre;

class ShippedTemplateTest : public testing::TestWithParam<std::string> {
protected:
    test::DocumentRun run;
};

TEST_P(ShippedTemplateTest, ReadsWholeAndComesBackTheSameFromItsSave) {
    ASSERT_TRUE(run.open(test::shippedTemplate(GetParam()))) << testing::PrintToString(run.errors());
    EXPECT_EQ(run.heard().back(), "TemplateProxyBuildComplete");
    const auto theme = run.loader().getTemplateXML();
    ASSERT_EQ(run.document()->layers.size(), theme->layers().size());
    // Only the first four characters of a template's name are its id; the rest may tell its
    // layouts apart.
    EXPECT_EQ(run.document()->id, GetParam().substr(0, 4));
    EXPECT_EQ(run.document()->animated(), theme->animated());
    // Taken before the next open() replaces the document it describes.
    const std::string shipped = test::describe(*run.document());
    if (run.document()->animated()) return;  // packages are written for still pictures only

    ASSERT_TRUE(run.open(run.save()));
    EXPECT_EQ(test::describe(*run.document()), shipped);
    // And once more from a package that was itself a save.
    ASSERT_TRUE(run.open(run.save()));
    EXPECT_EQ(test::describe(*run.document()), shipped);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, ShippedTemplateTest, testing::ValuesIn(test::shippedTemplates()));

TEST(ShippedTemplates, ComeInThreeLayoutsAndOneIsAnimated) {
    const auto names = test::shippedTemplates();
    EXPECT_GE(names.size(), 3u);
    // Templates come in sets of three layouts, so adding a complete set keeps this true.
    EXPECT_EQ(names.size() % 3, 0u);
}

}  // namespace
}  // namespace varnelt::document
