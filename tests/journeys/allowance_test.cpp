#include <gmock/gmock.h>

#include <iostream>
#include <string>
#include <vector>

#include "catalog/content/saved_pictures.h"
#include "context/errors.h"
#include "document/editor_proxy.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "platform/core/account.h"
#include "platform/time/event_loop.h"
#include "support/app/app_test.h"
#include "support/app/whole_pictures.h"
#include "support/document/document_run.h"
#include "ui/dialogs/dialogs.h"

// Whatever a picture's work is stopped at by its account, the opening, the change or the save is refused with the
// message, the app goes on, and every picture on disk is whole. A charge fails for every N in turn, through opening,
// editing (by the tools and by fingers) and saving a small picture that is heavy in each kind of work: fitted words,
// emoji, lines without fitting, outlines and shadows, a stamp and a mask.

namespace varnelt::test {
namespace {

using context::EditorErrorMessage;
using std::chrono_literals::operator""ms;

/// However many charges a step makes, it makes fewer than this.
constexpr std::int64_t MOST_CHARGES = 5000;

/// Template 4000, its top callout with its own lines and emoji, its other caption fitted words.
Bytes heavyPicture() {
    std::string theme = shippedTheme("4000");
    std::string lines;
    for (int line = 0; line < 40; ++line) lines += line % 4 == 0 ? "\U0001F600\U0001F525\n" : "WW\n";
    theme.replace(theme.find("TOP TEXT"), 8, lines);
    theme.replace(theme.find("<autofill>true</autofill>"), 25, "<autofill>false</autofill>");
    theme.replace(theme.find("BOTTOM TEXT"), 11, "WORDS THAT ARE FITTED INTO THE BUBBLE \u2764");
    return withEntry(shippedTemplate("4000"), "theme.xml", toBytes(theme));
}

class EveryFailedCharge : public AppTest {
protected:
    EveryFailedCharge() {
        if (driver().sees("skip")) driver().tap("skip");
    }
    ~EveryFailedCharge() override { failNthCharge(0); }

    /// As the tap of a template does: on the app's thread, which no failure passes.
    void open() {
        loop().guard([&] {
            facade().sendNotification(
                document::INIT_EDITOR,
                {.templateBytes = heavyPicture(), .userImage = photo(), .type = catalog::ZeVevuzType::TEMPLATE});
        });
        driver().settle();
    }

    void openWhole() {
        failNthCharge(0);
        open();
        if (driver().sees("POSITION YOUR IMAGE")) driver().tap("NEXT");
        driver().see("SAVE");
    }

    static BitmapData photo() {
        auto picture = *BitmapData::opaque(800, 600, 0x203040);
        picture.fillRect({200, 150, 400, 300}, 0xFFE0A020);
        return picture;
    }

    /// Runs `step` with the `n`th charge failing, and answers whether it failed: whether the step made that many.
    static bool failsAt(std::int64_t n, const std::function<void()>& step) {
        failNthCharge(n);
        step();
        return failNthCharge(0) >= n;
    }

    std::size_t layers() {
        const auto store = facade().retrieveProxy<document::TemplateProxy>();
        return store && store->document() ? store->document()->layers.size() : 0;
    }

    /// The text entry of a new text, and its words.
    void addText(const std::string& words) {
        driver().tap(Target::image("editor/gallery-button"));
        if (driver().sees("TEXT")) driver().tap("TEXT");
        driver().tap(Target::image("editor/add-new-text"));
        driver().type(words);
        driver().tap("DONE");
    }

    void saveAsNew() {
        driver().tap("SAVE");
        driver().tap("OK");
        for (int wait = 0; wait < 100 && ui::loadingBox().visible(); ++wait) driver().wait(100ms);
        driver().settle();
    }

    /// Back in the editor, which takes a tap: the layers strip and the menu answer.
    void expectEditorGoesOn() {
        driver().see("SAVE");
        EXPECT_FALSE(ui::loadingBox().visible());
    }
};

TEST_F(EveryFailedCharge, OfOpeningEditingOrSavingIsARefusalAfterWhichTheAppGoesOn) {
    std::int64_t n = 1;
    for (; failsAt(n, [&] { open(); }); ++n) {
        SCOPED_TRACE("opening, charge " + std::to_string(n));
        ASSERT_LT(n, MOST_CHARGES);
        driver().see(EditorErrorMessage::TOO_LARGE);
        driver().tap("Close");
        driver().absent(EditorErrorMessage::TOO_LARGE);
        EXPECT_FALSE(facade().hasProxy(document::TemplateProxy::NAME));
        driver().see("CREATE");
    }
    EXPECT_GT(n, 10) << "the opening charges its pictures, texts and artwork";
    const std::int64_t opening = n;
    if (driver().sees("POSITION YOUR IMAGE")) driver().tap("NEXT");
    driver().see("SAVE");

    const std::string full(context::ErrorTable::PICTURE_FULL.text);
    for (n = 1; failsAt(n, [&] { addText("PARTY TIME \U0001F389\nAND THEN SOME"); }); ++n) {
        SCOPED_TRACE("adding a text, charge " + std::to_string(n));
        ASSERT_LT(n, MOST_CHARGES);
        const std::size_t before = layers();
        driver().see(full);
        driver().tap("Close");
        EXPECT_EQ(layers(), before) << "the refused text left the picture";
        expectEditorGoesOn();
    }
    EXPECT_GT(n, 1) << "drawing the new text is charged";
    const std::int64_t adding = n;

    const auto words = [&] {
        const auto store = facade().retrieveProxy<document::TemplateProxy>();
        const auto text = store->document()->getLayersByType<document::TextLayerModel>(document::LayerModelType::TEXT);
        return text.empty() ? std::string() : text.back()->text;
    };
    const std::string added = words();
    ASSERT_THAT(added, testing::StartsWith("PARTY TIME"));
    const auto lengthen = [&] {
        driver().doubleTap(Target::view("TextLayer"));
        driver().type("\nAND LONGER STILL 🚀");
        driver().tap("DONE");
    };
    for (n = 1; failsAt(n, lengthen); ++n) {
        SCOPED_TRACE("lengthening the text, charge " + std::to_string(n));
        ASSERT_LT(n, MOST_CHARGES);
        driver().see(full);
        driver().tap("Close");
        EXPECT_EQ(words(), added) << "the refused words were taken back";
        expectEditorGoesOn();
    }
    EXPECT_GT(n, 1) << "drawing the longer text is charged";
    EXPECT_THAT(words(), testing::EndsWith("STILL 🚀"));
    const std::int64_t lengthening = n;

    // Two fingers stretch the text: its redraw at the new size is the picture's work, and a refused one takes the
    // stretch back.
    const auto placement = [&] {
        const auto store = facade().retrieveProxy<document::TemplateProxy>();
        return store->document()
            ->getLayersByType<document::TextLayerModel>(document::LayerModelType::TEXT)
            .back()
            ->placement;
    };
    const auto before = placement();
    const auto stretch = [&] { driver().pinch(driver().rectOf(Target::view("TextLayer")).center(), 1.6); };
    for (n = 1; failsAt(n, stretch); ++n) {
        SCOPED_TRACE("stretching the text, charge " + std::to_string(n));
        ASSERT_LT(n, MOST_CHARGES);
        driver().see(full);
        driver().tap("Close");
        EXPECT_DOUBLE_EQ(placement().scaleX, before.scaleX) << "the refused stretch was taken back";
        expectEditorGoesOn();
    }
    EXPECT_GT(n, 1) << "drawing the stretched text is charged";
    EXPECT_GT(placement().scaleX, before.scaleX * 1.2);
    const std::int64_t stretching = n;

    for (n = 1; failsAt(n, [&] { saveAsNew(); }); ++n) {
        SCOPED_TRACE("saving, charge " + std::to_string(n));
        ASSERT_LT(n, MOST_CHARGES);
        driver().see(EditorErrorMessage::TOO_LARGE);
        driver().tap("Close");
        expectEditorGoesOn();
    }
    EXPECT_GT(n, 10) << "the save charges its canvas and its pictures";
    std::cout << "charges: opening " << opening << ", adding a text " << adding << ", lengthening it " << lengthening
              << ", stretching it " << stretching << ", saving " << n << '\n';
    driver().see(Target::view("ZeVevuzPreviewView"));

    stop();
    std::vector<std::string> problems;
    EXPECT_EQ(wholePictures(home(), problems).size(), 1u);
    EXPECT_THAT(problems, testing::IsEmpty());
}

TEST_F(EveryFailedCharge, TheFramesOfAFingerMovingThePhotoInItsMaskAreThePicturesWork) {
    open();
    driver().see("POSITION YOUR IMAGE");
    const std::shared_ptr<Account> account = facade().retrieveProxy<document::TemplateProxy>()->account();
    const Rect mask = driver().rectOf(Target::view("MaskLayer"));
    const Point middle = mask.center();
    const std::int64_t held = account->memoryHeld();
    // Each frame of the move draws the photo in its mask again, and the picture holds what it draws there.
    driver().press(middle);
    for (int step = 1; step <= 5; ++step) driver().move({middle.x + 8.0 * step, middle.y + 6.0 * step});
    EXPECT_GE(account->memoryHeld(), held) << "what the move's frames drew is the picture's";
    // A frame past the allowance refuses it as a change is, and the move goes on.
    failNthCharge(1);
    driver().move({middle.x + 60, middle.y + 45});
    driver().release();
    driver().see(context::ErrorTable::PICTURE_FULL.text);
    driver().tap("Close");
    driver().see("POSITION YOUR IMAGE");
    driver().drag(middle, {middle.x + 30, middle.y + 20});
    driver().absent(context::ErrorTable::PICTURE_FULL.text);
    driver().tap("NEXT");
    expectEditorGoesOn();
}

/// Works for the current account, charging as it goes, until `seconds` of its time are spent.
void workFor(double seconds) {
    const std::shared_ptr<Account>& account = Charging::current();
    while (double(account->timeTaken()) < seconds * double(Account::Allowance::SECOND)) chargeWork(1);
}

TEST(PictureAllowance, DrawingThePictureAgainAfterASaveHasTheOpeningsAllowanceAndThenTheEditorHasItsOwn) {
    DocumentRun run;
    ASSERT_TRUE(run.open(shippedTemplate("4000")));
    document::TemplateProxy& store = run.store();
    store.resumeEditing();
    const std::shared_ptr<Account> account = store.account();

    // As much work as the opening may take, more than a change may: a picture whose layers drew within the opening
    // is drawn whole again after a save that failed.
    store.redrawWhole([] { workFor(1.5); });
    EXPECT_FALSE(account->refused());
    // The editor's own allowance again: the same work as a change is refused.
    EXPECT_THROW(
        {
            const ChargedTurn turn(account);
            workFor(1.5);
        },
        AccountExceeded);
}

}  // namespace
}  // namespace varnelt::test
