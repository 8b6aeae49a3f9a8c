/*
 * Holds the application's wiring to written tables: which command class answers each notification,
 * and which builder answers each view-model key. The facade gives a command's type, `className`
 * turns that into a bare class name, and the tests compare the name with a row. Each table is
 * checked both ways, so a row without a registration fails, and so does a registration without a
 * row. The notification tests run once for a phone and once for a desktop, because a few rows
 * depend on the host. Most tests call `start()` first, as they look at the running application;
 * the first one builds a facade by itself.
 */
#include "app/application_facade.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "editor/view_models/view_model_map.h"
#include "gallery/create/home_view.h"
#include "support/app/app_test.h"
#include "support/test_runtime.h"

namespace varnelt::app {
namespace {

// This facade is never started, so the names must be registered by its construction alone. The six
// are also the first rows of `TABLE`, where the class behind each is checked too; here it is
// enough that there is one.
TEST(ApplicationFacade, TheShellAnswersItsOwnNamesAsTheyAreSpelt) {
    // Declared before the facade, and so destroyed after it: the runtime is there for the facade's
    // whole life.
    const test::TestRuntime run;
    const auto facade = std::make_shared<ApplicationFacade>();
    for (const char* name : {"ApplicationFacadeStartup", "ApplicationFacadeActivate", "ApplicationFacadeDeactivate",
                             "SystemProxyInit", "SystemProxyBackTap", "AssetManagerProxyConnect"}) {
        EXPECT_TRUE(facade->hasCommand(name)) << name;
    }
    // A name that must be refused, without which the loop above would also pass if `hasCommand`
    // said yes to everything.
    EXPECT_FALSE(facade->hasCommand("ApplicationFacadeStageResize"));
}

// Lets a notification without a command be compared as text like the others, so that a lost
// registration shows up as "nothing" beside the expected class in the failure.
constexpr std::string_view NONE = "nothing";

/// The class's own name, without namespaces: "FillColorCommand<Tint>". `NONE` for no class.
std::string className(const std::type_info* type) {
    if (!type) return std::string(NONE);
    int status = 0;
    // Given no buffer, `__cxa_demangle` allocates the result with malloc, so it must be released
    // with `std::free` and not with delete. On failure it returns null, which the pointer holds
    // without calling the deleter.
    const std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                           &std::free);
    // A name that cannot be demangled is returned raw. It will not match a row, but the failure
    // still shows which type was found.
    if (status != 0) return type->name();
    // Matches one qualifier with its colons, wherever it stands, so those inside template
    // arguments go too: `a::b::FillColorCommand<a::Tint>` becomes `FillColorCommand<Tint>`. An
    // enclosing class is dropped just like a namespace, and classes that differ only in their
    // qualifiers come out the same. The expression is static so that it is compiled once and not
    // for each row.
    static const std::regex qualifier(R"((\(anonymous namespace\)|\w+)::)");
    return std::regex_replace(full.get(), qualifier, "");
}

// Where our class is not the table's, the reason is one of these.
constexpr std::string_view COLOR_OR_TINT = "one class for the colour of a face and the tint of a picture";

/// A row of the table, and the class of ours that answers it when that is not the table's.
struct Row {
    // Matched letter for letter against the registered name. Correcting the spelling here without
    // changing the registration makes the row fail.
    std::string_view notification;
    std::string_view command;
    // Empty means that `command` is the class to expect. When it is set, it must be spelt as
    // `className` gives it, template arguments included, such as "FillColorCommand<unsigned int>".
    // It is read for the rows of `TABLE` only; `ADDED_ROWS` are compared with `command` directly.
    std::string_view ours = "";
    // Plays no part in the comparison; it is printed after the notification when a row fails, so
    // that the reader learns why the row is special.
    std::string_view why = "";
};

// The table as it stands, misspellings included, in its order, but for the rows that differ on a desktop host.
constexpr Row TABLE[] = {
    {"ApplicationFacadeStartup", "StartupCommand"},
    {"ApplicationFacadeActivate", "AppActivateCommand"},
    {"ApplicationFacadeDeactivate", "AppDeactivateCommand"},
    {"SystemProxyInit", "SystemInitCommand"},
    {"SystemProxyBackTap", "BackTapCommand"},
    {"AssetManagerProxyConnect", "AssetManagerConnectCommand"},
    {"ApplicationFacadeEditorToGallery", "EditorToGalleryCommand"},
    {"ApplicationFacadeInitEditor", "InitEditorCommand"},
    {"ApplicationFacadeRunEditor", "RunEditorCommand"},
    {"ContextRequestIVModel", "RequestViewModelCommand"},
    {"TemplateLoaderProxyLoadComplete", "TemplateLoadCompleteCommand"},
    {"MainMenuViewSelect", "SelectMenuCommand"},
    {"LayersPanelViewDelete", "LayerOrderDeleteCommand"},
    {"LayersPanelViewSelectLayerFromOrder", "SelectLayerFromOrderCommand"},
    {"LayersPanelViewMoveUp", "LayerOrderMoveUpCommand"},
    {"LayersPanelViewMoveDown", "LayerOrderMoveDownCommand"},
    {"LayersPanelViewLoackOn", "LayerOrderLockCommand"},
    {"LayersPanelViewLockOff", "LayerOrderLockCommand"},
    {"LayersPanelViewVisibleON", "LayerOrderVisibleCommand"},
    {"LayersPanelViewVisisbleOFf", "LayerOrderVisibleCommand"},
    {"LayersPanelViewDoubleTap", "LayerOrderDoubleTapCommand"},
    {"TemplateProxyErrorBuild", "ErrorBuildTemplateCommand"},
    {"TemplateProxyBuildComplete", "TemplateBuildCompleteCommand"},
    {"Viewport.SelectLayer", "SelectLayerCommand"},
    {"Viewport.Deselect", "DeselectCommand"},
    {"Viewport.LayerAdded", "LayerAddedCommand"},
    {"Viewport.LayerReplaced", "LayerReplacedCommand"},
    {"Viewport.EdiText", "EditTextLayerCommand"},
    {"Viewport.BackgroundComplete", "TemplateBackgroundCompleteCommand"},
    {"Viewport.BackgroundTap", "CanvasBackgroundTapCommand"},
    {"Viewport.BackgroundSwipeLeft", "CanvasBacgroundSwipeLeftCommand"},
    {"Viewport.BackgroundSwipeRight", "CanvasBackgroundSwipeRightCommand"},
    {"Viewport.BackgroundSwipeUp", "CanvasBackgroundSwipeUpCommand"},
    {"Viewport.LongTap", "CanvasBackgroundLongTapCommand"},
    {"CanvasHelpMediatorMaskHelp", "ContextHelpCommand"},
    {"CanvasHelpMediatorCanvasHelp", "ContextHelpCommand"},
    {"CanvasHelpMediatorCutoutHelp", "ContextHelpCommand"},
    {"LayersPanelViewHelpTap", "ContextHelpCommand"},
    {"TextInputComponentHelpTap", "ContextHelpCommand"},
    {"CutoutSourceViewHelpTap", "ContextHelpCommand"},
    {"RightPanelViewUpdatePosition", "LayerOrderUpdatePositionCommand"},
    {"FitCanvasViewFitCanvas", "FitCanvasCommand"},
    {"LayerOptionsPanelSpacingMinus", "FontLeadingCommand"},
    {"LayerOptionsPanelSacingPlus", "FontLeadingCommand"},
    {"LayerOptionsPanelLayerOpacity", "TextAlphaCommand"},
    {"LayerOptionsPanelOutlienSize", "OutlineWidthCommand"},
    {"LayerOptionsPanelShadowIntesity", "ShadowAlphaCommand"},
    {"LayerOptionsPanelFlipX", "FlipXCommand"},
    {"LayerOptionsPanelFlipY", "FlipYCommand"},
    {"FontFacePanelGradientChange", "FillGradientCommand"},
    {"FontFacePanelColorChange", "FillColorCommand", "FillColorCommand<unsigned int>", COLOR_OR_TINT},
    {"FontFacePanelSelectPattern", "SelectPatternCommand"},
    {"OutlinePanelColorChange", "OutlineColorCommand"},
    {"OutlinePanelGradientChange", "OutlineGradientCommand"},
    {"OutlinePanelSelectPattern", "SelectOutlinePatternCommand"},
    {"OutlineOptionsPanelSize", "OutlineWidthCommand"},
    {"OutlineOptionsPanelOpacity", "OutlineAlphaCommand"},
    {"EditTextPanelDelete", "DeleteCommand"},
    {"EditTextPanelFlipX", "FlipXCommand"},
    {"EditTextPanelFlipY", "FlipYCommand"},
    {"TextAlphaPanelUpdate", "AlphaCommand"},
    {"TextShadowAnglePanelBlur", "ShadowBlurCommand"},
    {"TextShadowAnglePanelPosition", "ShadowPositionCommand"},
    {"TextShadowAnglePanelAlpha", "ShadowAlphaCommand"},
    {"TextShadowAnglePanelSpread", "ShadowSpreadCommand"},
    {"TextShadowColorPanelColorChange", "ShadowColorCommand"},
    {"TextShadowColorPanelGradientChange", "ShadowGradientCommand"},
    {"StampsTabSelect", "AddStampCommand"},
    {"EditStampPanelDelete", "DeleteCommand"},
    {"EditStampPanelDuplicate", "StampCopyCommand"},
    {"EditStampPanelFlipX", "FlipXCommand"},
    {"EditStampPanelFlipY", "FlipYCommand"},
    {"EditStampPanelShadow", "StampEditShadowCommand"},
    {"EditStampPanelEditStyle", "StampEditStyleCommand"},
    {"EditStampPanelIconTap", "StampEditIconTapCommand"},
    {"EditCutoutPanelDelete", "DeleteCommand"},
    {"EditCutoutPanelFlipX", "FlipXCommand"},
    {"EditCutoutPanelFlipY", "FlipYCommand"},
    {"StampAlphaPanelUpdate", "AlphaCommand"},
    {"StampColorPanelCOLOR_CHANGE", "FillColorCommand", "FillColorCommand<Tint>", COLOR_OR_TINT},
    {"StampShadowPanelClose", "StampShadowCloseCommand"},
    {"StampShadowAnglePanelBlur", "ShadowBlurCommand"},
    {"StampShadowAnglePanelPosition", "ShadowPositionCommand"},
    {"StampShadowAnglePanelAlpha", "ShadowAlphaCommand"},
    {"StampShadowAnglePanelSpread", "ShadowSpreadCommand"},
    {"StampShadowColorPanelColorChange", "ShadowColorCommand"},
    {"StampShadowColorPanelGradientChange", "ShadowGradientCommand"},
    {"CalloutsEditPanelDelete", "DeleteCommand"},
    {"CalloutsEditPanelFlipX", "FlipXCommand"},
    {"CalloutsEditPanelFlipY", "FlipYCommand"},
    {"CalloutAlphaPanelUpdate", "AlphaCommand"},
    {"EditColorPanelGradientChange", "FillGradientCommand"},
    {"EditColorPanelColorChange", "FillColorCommand", "FillColorCommand<unsigned int>", COLOR_OR_TINT},
    {"EditColorPanelSelsecPattern", "SelectPatternCommand"},
    {"FramesTabSelect", "AddFrameCommand"},
    {"EditFramePanelDelete", "DeleteCommand"},
    {"EditFramePanelFlipX", "FlipXCommand"},
    {"EditFramePanelFlipY", "FlipYCommand"},
    {"EditFramePanelIconTap", "FrameEditStyleCommand"},
    {"FrameAlphaPanelUpdate", "AlphaCommand"},
    {"FacePanelFlipX", "FlipXCommand"},
    {"LayerOptionsPanelCopy", "CopyTextCommand"},
    {"LayerOptionsPanelAdd", "NewTextCommand"},
    {"LayerOptionsPanelEdit", "EditTextCommand"},
    {"FontsPanelString", "SelectFontCommand"},
    {"TextInputCommandExec", "TextInputCommand"},
    {"EditTextPanelEditTExt", "EditTextCommand"},
    {"EditTextPanelDuplicate", "CopyTextCommand"},
    {"EditTextPanelEditStyle", "TextEditStyleCommand"},
    {"EditTextPanelEditColor", "TextEditColorCommand"},
    {"EditTextPanelshadow", "TextEditShadowCommand"},
    {"EditTextPanelAddText", "CalloutAddNewTextCommand"},
    {"EditTextPanelIconTap", "TextEditIconTapCommand"},
    {"EditTextStylePanelSelect", "SelectPresetCommand"},
    {"AddNewTextCommandExec", "AddNewTextCommand"},
    {"TextShadowPanelClose", "TextShadowCloseCommand"},
    {"CalloutsPanelSelect", "AddCalloutCommand"},
    {"CalloutsModalPanelSelect", "CalloutEditStyleCommand"},
    {"CalloutsPanelNewTexT", "CalloutAddNewTextCommand"},
    {"CalloutTextInputCommandExec", "CalloutTextInputCommand"},
    {"CalloutsEditPanelEditTExt", "CalloutEditTextCommand"},
    {"CalloutsEditPanelDuplicate", "CopyCalloutCommand"},
    {"CalloutsEditPanelEditColor", "CalloutEditColorCommand"},
    {"CalloutsEditPanelIconTap", "CalloutEditIconTapCommand"},
    {"CalloutsEditPanelAddText", "CalloutAddNewTextCommand"},
    {"CalloutsEditPanelRevert", "CalloutRevertColorCommand"},
    {"CalloutColorPanelBASE_COLOR_CHANGE", "CalloutBaseColorCommand"},
    {"CalloutColorPanelTEXT_COLOR_CHANGE", "CalloutTextColorCommand"},
    {"EditColorPanelClose", "CalloutColorCloseCommand"},
    {"Viewport.CalloutEdiText", "CalloutEditTextCommand"},
    {"SaveDialogPrevieCancel", "SaveCancelCommand"},
    {"SaveDialogPreviewSave", "SaveCommand"},
    {"SaveDialogPreviewImageTap", "SaveImageTapCommand"},
    {"ApplicationFacadeSaveEditor", "SaveMenuCommand"},
    {"ApplicationFacadeInitGallery", "InitGalleryCommand"},
    {"ApplicationFacadeRunGallery", "RunGalleryCommand"},
    {"AssetManagerProxyBuilDGalleryComplete", "AssetBuildGalleryCompleteCommand"},
    {"TopMenuViewSelect", "TopMenuSelectCommand"},
    {"HomeViewBrowseCamera", "StartEditorWCameraCommand"},
    {"HomeViewSelectMeme", "SelectMemeCommand"},
    {"SelectTemplateViewSelect", "SelectTemplateMemeCommand"},
    {"SelectTemplateViewBack", "SelectTemplateBackCommand"},
    {"SelectTemplateViewOpenBalnk", "OpenBlankTemplateCommand"},
    {"TemplateLayoutViewBack", "TemplateLayoutBackCommand"},
    {"TemplateLayoutViewSelect", "TemplateLayoutSelectCommand"},
    {"VaRidevoTabSelect", "VaRidevOelectCommand"},
    {"VaRidevoTabDeleteMarked", "ZeVevuzDeleteSlectedCommand"},
    {"ZeVevuzPreviewViewVIZUVER", "ZeVevuzVizuverCommand"},
    {"ZeVevuzPreviewViewShare", "VaRidevOhareCommand"},
    {"ZeVevuzPreviewViewDelete", "ZeVevuzDeleteSingleCommand"},
    {"ZeVevuzPreviewViewClose", "ZeVevuzPreviewCloseCommand"},
    {"CutoutsTabSelect", "ZeVevuzCutoutSelectCommand"},
    {"CutoutsTabDeleteMarked", "ZeVevuzDeleteSlectedCommand"},
    {"CutoutsPreviewViewDelete", "CutoutDeleteSingleCommand"},
    {"CutoutsPreviewViewClose", "ZeVevuzPreviewCloseCommand"},
    {"CutoutsPanelAddMore", "CutoutAddMoreCommand"},
    {"CutoutSourceViewFacebook", "BrowseFacebookCommand"},
    {"CutoutSourceViewInstagram", "BrowseInstagramCommand"},
    {"CutoutOnlineViewSelectOnlineCutout", "OnlineCutoutSelectCommand"},
    {"CutoutOnlineViewSearchTap", "OnlineCutoutSearchTapCommand"},
    {"OnlineCutoutBigViewBack", "OnlineCutoutBigBackCommand"},
    {"OnlineCutoutBigViewImportSave", "OnlineCutoutBigImportCommand"},
    {"OnlineCutoutBigViewSaveContinue", "OnlineCutoutBigContinueCommand"},
    {"HomeViewBrowseFacebook", "BrowseFacebookCommand"},
    {"HomeViewBrowseInstagram", "BrowseInstagramCommand"},
    {"HomeViewSelectOnlineMeme", "SelectOnlineMemeCommand"},
    {"OnlineGalleryTabSearchTap", "OnlineMemesSearchTapCommand"},
    {"FacebookAlbumsViewSelect", "SelectFacebookAlbumCommand"},
    {"FacebookPhotosViewClose", "FacebookPhotosCloseCommand"},
    {"FacebookPhotosViewSelect", "SelectFacebookPhotoCommand"},
    {"InstagramPhotosViewSelect", "SelectInstagramPhotoCommand"},
    {"InstagramProxyPhotosComplete", "InstagramPhotosCompleteCommand"},
    {"EditCutoutPanelDuplicate", "CutoutCopyCommand"},
    {"EditCutoutPanelEdit", "CutoutEditCommand"},
    {"EditCutoutPanelIconTap", "CutoutIconTapCommand"},
    {"CutoutsPanelSelect", "AddCutoutCommand"},
    {"CutoutsPanelNewCutout", "CutoutNewCommand"},
    {"CutoutSourceViewCamera", "CutoutImportCameraCommand"},
    {"CutoutPanelBrushFeather", "CutoutBrushFeatherCommand"},
    {"CutoutPanelBrushSize", "CutoutBrushSizeCommand"},
    {"CutoutPanelPaint", "CutoutDrawingModeCommand"},
    {"CutoutPanelErase", "CutoutDrawingModeCommand"},
    {"CutoutColorPanelCOLOR_CHANGE", "CutoutBrushColorCommand"},
    {"CutoutImportCommandEXEC", "CutoutImportCommand"},
    {"CutoutEditSaveCommandExec", "CutoutEditSaveCommand"},
    {"FaceImportViewCancel", "FaceCancelCommand"},
    {"FaceImportViewTakePicture", "FaceTakePictureCommand"},
    {"FaceImportViewImportImage", "FaceImportCommand"},
    {"Viewport.MaskDoubnleTap", "FaceShowImportCommand"},
};

/// A row that a desktop host answers with another command, or with none.
struct HostRow {
    std::string_view notification;
    // The class expected on a host that is not a desktop.
    std::string_view command;
    // The class expected on a desktop. It is written out even where it equals `command`, since the
    // test does not fall back from one to the other: an empty string here would be compared as it
    // stands. For a notification that a desktop leaves unanswered, the value to write is `NONE`.
    std::string_view onDesktop;
};

// These notifications stay out of `TABLE`, whose rows are expected on both hosts alike. For
// "FaceImportViewGetPicture", a phone must give `FaceGetPictureCommand` and a desktop
// `FaceBrowsePictureCommand`, so one shared row would fail on one of them. Rows with the same
// class in both columns hold the two hosts to the same answer.
constexpr HostRow HOST_ROWS[] = {
    {"HomeViewBrowseGallery", "StartEditorWPhotoCommand", "StartEditorWBrowseCommand"},
    // This desktop logs in to Facebook through the user's browser, so its rows are those of every other host.
    {"FacebookProxyLoginFailed", "FacebookLoginFailedCommand", "FacebookLoginFailedCommand"},
    {"FacebookProxyAlbumsComplete", "FetchAlbumsCompleteCommand", "FetchAlbumsCompleteCommand"},
    {"FacebookProxyAlbumsFailed", "FetchAlbumsFailedCommand", "FetchAlbumsFailedCommand"},
    {"FacebookProxyPhotosComplete", "FetchPhotosCompleteCommand", "FetchPhotosCompleteCommand"},
    {"FacebookProxyPhotosFailed", "FetchAlbumsFailedCommand", "FetchAlbumsFailedCommand"},
    {"CutoutSourceViewBrowseGallery", "CutoutBrowseMobileGalleryCommand", "CutoutBrowseGalleryCommand"},
    {"FaceImportViewGetPicture", "FaceGetPictureCommand", "FaceBrowsePictureCommand"},
};

/// Rows that the table lacks, each added to mend a fault.
constexpr Row ADDED_ROWS[] = {
    {"ApplicationFacadeStartupFailed", "StartupFailedCommand", "", "start-up that cannot go on says why"},
    {"AssetManagerProxyConnectFailed", "StartupFailedCommand", "", "a database that cannot be opened stops start-up"},
};

// Runs each of its tests against a started application on the device that the parameter describes.
class NotificationTable : public test::AppTest, public testing::WithParamInterface<DeviceProfile> {
protected:
    // The device is chosen in the constructor because each test body calls `start()` itself, and
    // the option has to be in place by then. GoogleTest sets the parameter before it builds the
    // fixture, so `GetParam()` can be used here.
    NotificationTable() { options.device = GetParam(); }

    // Asks the facade for the registered type without running the command. A null type comes back
    // as `NONE`, so callers need no check of their own.
    std::string answer(std::string_view notification) { return className(facade().commandType(notification)); }
};

// Goes from the tables to the facade: a missing or different registration fails here, while one
// that has no row is left to the next test. The checks are expectations and not assertions, so a
// single run lists every row that is wrong.
TEST_P(NotificationTable, EveryRowReachesItsOwnCommand) {
    start();
    for (const Row& row : TABLE) {
        // For "FontFacePanelColorChange", `ours` is set, so the answer must be
        // "FillColorCommand<unsigned int>" and the plain "FillColorCommand" would fail. For
        // "FontFacePanelGradientChange", `ours` is empty and the answer must be
        // "FillGradientCommand".
        EXPECT_EQ(answer(row.notification), row.ours.empty() ? row.command : row.ours)
            << row.notification << (row.why.empty() ? "" : ": ") << row.why;
    }
    for (const HostRow& row : HOST_ROWS) {
        EXPECT_EQ(answer(row.notification), GetParam().isDesktop() ? row.onDesktop : row.command) << row.notification;
    }
}

// Goes from the facade back to the tables. Whoever registers a new command during start-up has to
// give it a row in `TABLE`, `HOST_ROWS` or `ADDED_ROWS`, or this test fails on both hosts.
TEST_P(NotificationTable, NothingElseHasACommand) {
    start();
    // Holds views and no copies, which is sound because each one points at a string literal in the
    // constant tables.
    std::set<std::string_view> known;
    for (const Row& row : TABLE) known.insert(row.notification);
    for (const HostRow& row : HOST_ROWS) known.insert(row.notification);
    for (const Row& row : ADDED_ROWS) {
        known.insert(row.notification);
        // The added rows are compared here, as the test above does not go through them.
        EXPECT_EQ(answer(row.notification), row.command) << row.notification << ": " << row.why;
    }
    // Looks at the names as they are straight after the start. "FacebookProxyLoginSuccessful" has
    // no row in the three tables and would fail if it were registered by now; it appears only once
    // a browse has asked for a login.
    for (const std::string_view name : facade().commandNames()) EXPECT_TRUE(known.contains(name)) << name;
}

// The names are listed one by one so that a failure says which of them has gained a command. The
// test above would catch such a command as well, but only for as long as nobody gives it a row.
TEST_P(NotificationTable, NamesThatNobodyTakesRunNothing) {
    start();
    // The login's row is registered by the first browse that asks for a login.
    for (const char* name :
         {"ApplicationFacadeStageResize", "ApplicationFacadeStartEditor", "ApplicationFacadeStartEditorWithCamera",
          "ApplicationFacadeStartEditorWithBrowse", "FacebookProxyLoginSuccessful"}) {
        // Compares the type itself with null and does without `className`, since no class is
        // expected.
        EXPECT_EQ(facade().commandType(name), nullptr) << name;
    }
}

// The counterpart of the test before, where the login's name has no command after the start alone.
// Here one browse is sent, and afterwards the name must lead to `BrowseFacebookCommand`, so that a
// login that succeeds takes the user back to browsing.
TEST_P(NotificationTable, TheFirstFacebookBrowseResumesAfterEveryLogin) {
    start();
    facade().sendNotification(gallery::HOME_BROWSE_FACEBOOK);
    // The registration is looked up only after the application has settled, so that work set off
    // by the browse has had its turn.
    driver().settle();
    EXPECT_EQ(answer("FacebookProxyLoginSuccessful"), "BrowseFacebookCommand");
}

/// A key of the view-model registry and the builder that the table names for it.
struct BuilderRow {
    // Compared exactly with the name in the registry's key, odd capitals included.
    std::string_view key;
    // The class of the object that the factory makes, as `className` spells it, so a template
    // needs its arguments: "LayerOrderList<Layer>".
    std::string_view builder;
};

// Each key may stand here only once, because the test compares the number of rows with the number
// of builders on offer. A second row for a key would be found like the first, yet would make the
// count one too high.
constexpr BuilderRow BUILDERS[] = {
    {"EditTexTTextFontFace", "TextFontFace"},
    {"EditTexTTextOutline", "TextOutline"},
    {"EditTexTTextShadow", "TextShadow"},
    {"EditTexTTextAlpha", "TextAlpha"},
    {"EditTexTTextOutlineSize", "TextOutlineSize"},
    {"EditTexTTextOutlineAlpha", "TextOutlineAlpha"},
    {"EditTexTTextShadowIntesity", "TextShadowIntesity"},
    {"EditTexTTextShadowPosition", "TextShadowPosition"},
    {"StampsAlpha", "StampAlpha"},
    {"StampsShadowInstesity", "StampsShadowIntensity"},
    {"StampsStampsShadow", "StampShadow"},
    {"StampsStampsShadowPosition", "StampShadowPosition"},
    // One class for the layers of the canvas and for the stand-ins that test the layer order.
    {"LayerOrderList", "LayerOrderList<Layer>"},
    {"StampsHeader", "StampsPanelHeader"},
    {"StampsShadowView", "StampsPanelShadowView"},
    {"StampsShadowColor", "StampsPanelShadowColor"},
    {"CalloutsCalloutTextFill", "CalloutTextFill"},
    {"CalloutsAlpha", "CalloutAlpha"},
    {"EditTexTTextFOntHeader", "TextFontHeader"},
    {"EditTexTTextFontJustify", "TextFontJustify"},
    {"EditTexTTextFOntLeadingSlider", "TextFontLeadingSlider"},
    {"EditTexTTextFontAlpha", "TextFontAlpha"},
    {"ImportFace", "ImportFace"},
    {"FramesAlpha", "FramesAlpha"},
};

// Has no parameter, so its test runs once, on the device that `AppTest` starts with by default.
class ViewModelTable : public test::AppTest {};

TEST_F(ViewModelTable, EveryKeyIsAnsweredByItsOwnBuilderAndNoOtherKeyIsOffered) {
    start();
    const auto& rows = editor::ViewModelBuilders::instance().rows();
    for (const BuilderRow& row : BUILDERS) {
        // The projection makes the search compare `row.key` with each offer's key name and not
        // with the whole offer.
        const auto offered = std::ranges::find(rows, row.key, [](const auto& offer) { return offer.key.name; });
        // An assertion, unlike the checks elsewhere: the iterator is dereferenced next, which must
        // not happen at the end of the range. The first key that is missing therefore ends the
        // test.
        ASSERT_NE(offered, rows.end()) << row.key;
        const auto builder = offered->factory();
        // `typeid` on a reference to a polymorphic object gives the class that was really built,
        // whereas on `builder` itself it would give the type of the handle. `builder` is kept in a
        // variable so that the object lives while `built` refers to it.
        const auto& built = *builder;
        EXPECT_EQ(className(&typeid(built)), row.builder) << row.key;
    }
    // The loop shows that each row has an offer, but would not notice an offer without a row. With
    // distinct keys on both sides, equal counts rule that out: 24 rows against 25 offers would
    // fail here.
    EXPECT_EQ(rows.size(), std::size(BUILDERS));
}

// Makes each test of `NotificationTable` run for both profiles, eight runs for its four tests. The
// profile's name becomes the last part of the test's name, so it must differ between profiles and
// hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Hosts, NotificationTable, testing::Values(PHONE, DESKTOP),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelt::app
