#include "app/application_facade.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "gallery/create/home_view.h"
#include "support/app/app_test.h"
#include "support/test_runtime.h"

namespace varnelt::app {
namespace {

TEST(ApplicationFacade, TheShellAnswersItsOwnNamesAsTheyAreSpelt) {
    const test::TestRuntime run;
    const auto facade = std::make_shared<ApplicationFacade>();
    for (const char* name : {"ApplicationFacadeStartup", "ApplicationFacadeActivate", "ApplicationFacadeDeactivate",
                             "SystemProxyInit", "SystemProxyBackTap", "AssetManagerProxyConnect"}) {
        EXPECT_TRUE(facade->hasCommand(name)) << name;
    }
    EXPECT_FALSE(facade->hasCommand("ApplicationFacadeStageResize"));
}

constexpr std::string_view NONE = "nothing";

/// The class's own name, without namespaces: "FillColorCommand<Tint>". `NONE` for no class.
std::string className(const std::type_info* type) {
    if (!type) return std::string(NONE);
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> full(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                           &std::free);
    if (status != 0) return type->name();
    static const std::regex qualifier(R"((\(anonymous namespace\)|\w+)::)");
    // A function as a template's argument reads as its own template: "&shadow<double, &shadowBlur, REDRAW_SHADOW>".
    static const std::regex function(R"(&\((?:[^()]*?\s)?(\w+<[^()]*>)\([^()]*\)\))");
    return std::regex_replace(std::regex_replace(full.get(), qualifier, ""), function, "&$1");
}

// Where our class is not the table's, it is one class that several rows share, and the reason is one of these.
constexpr std::string_view PROPERTY = "one command for each layer property, whichever panel sets it";
constexpr std::string_view EITHER_WAY = "one command for both ways, told apart by the name it was sent as";
constexpr std::string_view ARTWORK = "stamps and cutouts are added and copied alike";
constexpr std::string_view PANEL = "it only shows its panel";

/// A row of the table, and the class of ours that answers it when that is not the table's.
struct Row {
    std::string_view notification;
    std::string_view command;
    std::string_view ours = "";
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
    {"LayersPanelViewMoveUp", "LayerOrderMoveUpCommand", "LayerOrderMoveCommand", EITHER_WAY},
    {"LayersPanelViewMoveDown", "LayerOrderMoveDownCommand", "LayerOrderMoveCommand", EITHER_WAY},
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
    {"Viewport.BackgroundSwipeLeft", "CanvasBacgroundSwipeLeftCommand", "CanvasBackgroundSwipeCommand", EITHER_WAY},
    {"Viewport.BackgroundSwipeRight", "CanvasBackgroundSwipeRightCommand", "CanvasBackgroundSwipeCommand", EITHER_WAY},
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
    {"LayerOptionsPanelLayerOpacity", "TextAlphaCommand", "PropertyCommand<double, &textAlpha>", PROPERTY},
    {"LayerOptionsPanelOutlienSize", "OutlineWidthCommand", "PropertyCommand<double, &outlineWidth>", PROPERTY},
    {"LayerOptionsPanelShadowIntesity", "ShadowAlphaCommand",
     "PropertyCommand<double, &shadow<double, &shadowAlpha, REDRAW_SHADOW>>", PROPERTY},
    {"LayerOptionsPanelFlipX", "FlipXCommand", "FlipCommand", EITHER_WAY},
    {"LayerOptionsPanelFlipY", "FlipYCommand", "FlipCommand", EITHER_WAY},
    {"FontFacePanelGradientChange", "FillGradientCommand", "PropertyCommand<GradientChange, &faceGradient>", PROPERTY},
    {"FontFacePanelColorChange", "FillColorCommand", "PropertyCommand<unsigned int, &fillColor>", PROPERTY},
    {"FontFacePanelSelectPattern", "SelectPatternCommand"},
    {"OutlinePanelColorChange", "OutlineColorCommand", "PropertyCommand<unsigned int, &outlineColor>", PROPERTY},
    {"OutlinePanelGradientChange", "OutlineGradientCommand", "PropertyCommand<GradientChange, &outlineGradient>",
     PROPERTY},
    {"OutlinePanelSelectPattern", "SelectOutlinePatternCommand"},
    {"OutlineOptionsPanelSize", "OutlineWidthCommand", "PropertyCommand<double, &outlineWidth>", PROPERTY},
    {"OutlineOptionsPanelOpacity", "OutlineAlphaCommand", "PropertyCommand<double, &outlineAlpha>", PROPERTY},
    {"EditTextPanelDelete", "DeleteCommand"},
    {"EditTextPanelFlipX", "FlipXCommand", "FlipCommand", EITHER_WAY},
    {"EditTextPanelFlipY", "FlipYCommand", "FlipCommand", EITHER_WAY},
    {"TextAlphaPanelUpdate", "AlphaCommand", "PropertyCommand<double, &alpha>", PROPERTY},
    {"TextShadowAnglePanelBlur", "ShadowBlurCommand",
     "PropertyCommand<double, &shadow<double, &shadowBlur, REDRAW_SHADOW>>", PROPERTY},
    {"TextShadowAnglePanelPosition", "ShadowPositionCommand",
     "PropertyCommand<Point, &shadow<Point, &shadowPosition, TRANSLATE_SHADOW>>", PROPERTY},
    {"TextShadowAnglePanelAlpha", "ShadowAlphaCommand",
     "PropertyCommand<double, &shadow<double, &shadowAlpha, REDRAW_SHADOW>>", PROPERTY},
    {"TextShadowAnglePanelSpread", "ShadowSpreadCommand",
     "PropertyCommand<double, &shadow<double, &shadowSpread, REDRAW_SHADOW>>", PROPERTY},
    {"TextShadowColorPanelColorChange", "ShadowColorCommand",
     "PropertyCommand<unsigned int, &shadow<unsigned int, &shadowColor, REDRAW_SHADOW>>", PROPERTY},
    {"TextShadowColorPanelGradientChange", "ShadowGradientCommand",
     "PropertyCommand<GradientChange, &shadow<GradientChange, &shadowGradient, REDRAW_SHADOW>>", PROPERTY},
    {"StampsTabSelect", "AddStampCommand", "AddArtworkCommand<StampLayerModel, STAMP, StampChoice>", ARTWORK},
    {"EditStampPanelDelete", "DeleteCommand"},
    {"EditStampPanelDuplicate", "StampCopyCommand", "CopyArtworkCommand<StampLayerModel, STAMP>", ARTWORK},
    {"EditStampPanelFlipX", "FlipXCommand", "FlipCommand", EITHER_WAY},
    {"EditStampPanelFlipY", "FlipYCommand", "FlipCommand", EITHER_WAY},
    {"EditStampPanelShadow", "StampEditShadowCommand", "SelectPanelCommand<14>", PANEL},
    {"EditStampPanelEditStyle", "StampEditStyleCommand"},
    {"EditStampPanelIconTap", "StampEditIconTapCommand"},
    {"EditCutoutPanelDelete", "DeleteCommand"},
    {"EditCutoutPanelFlipX", "FlipXCommand", "FlipCommand", EITHER_WAY},
    {"EditCutoutPanelFlipY", "FlipYCommand", "FlipCommand", EITHER_WAY},
    {"StampAlphaPanelUpdate", "AlphaCommand", "PropertyCommand<double, &alpha>", PROPERTY},
    {"StampColorPanelCOLOR_CHANGE", "FillColorCommand", "PropertyCommand<Tint, &fillColor>", PROPERTY},
    {"StampShadowPanelClose", "StampShadowCloseCommand", "SelectPanelCommand<3>", PANEL},
    {"StampShadowAnglePanelBlur", "ShadowBlurCommand",
     "PropertyCommand<double, &shadow<double, &shadowBlur, REDRAW_SHADOW>>", PROPERTY},
    {"StampShadowAnglePanelPosition", "ShadowPositionCommand",
     "PropertyCommand<Point, &shadow<Point, &shadowPosition, TRANSLATE_SHADOW>>", PROPERTY},
    {"StampShadowAnglePanelAlpha", "ShadowAlphaCommand",
     "PropertyCommand<double, &shadow<double, &shadowAlpha, REDRAW_SHADOW>>", PROPERTY},
    {"StampShadowAnglePanelSpread", "ShadowSpreadCommand",
     "PropertyCommand<double, &shadow<double, &shadowSpread, REDRAW_SHADOW>>", PROPERTY},
    {"StampShadowColorPanelColorChange", "ShadowColorCommand",
     "PropertyCommand<unsigned int, &shadow<unsigned int, &shadowColor, REDRAW_SHADOW>>", PROPERTY},
    {"StampShadowColorPanelGradientChange", "ShadowGradientCommand",
     "PropertyCommand<GradientChange, &shadow<GradientChange, &shadowGradient, REDRAW_SHADOW>>", PROPERTY},
    {"CalloutsEditPanelDelete", "DeleteCommand"},
    {"CalloutsEditPanelFlipX", "FlipXCommand", "FlipCommand", EITHER_WAY},
    {"CalloutsEditPanelFlipY", "FlipYCommand", "FlipCommand", EITHER_WAY},
    {"CalloutAlphaPanelUpdate", "AlphaCommand", "PropertyCommand<double, &alpha>", PROPERTY},
    {"EditColorPanelGradientChange", "FillGradientCommand", "PropertyCommand<GradientChange, &faceGradient>", PROPERTY},
    {"EditColorPanelColorChange", "FillColorCommand", "PropertyCommand<unsigned int, &fillColor>", PROPERTY},
    {"EditColorPanelSelsecPattern", "SelectPatternCommand"},
    {"FramesTabSelect", "AddFrameCommand"},
    {"EditFramePanelDelete", "DeleteCommand"},
    {"EditFramePanelFlipX", "FlipXCommand", "FlipCommand", EITHER_WAY},
    {"EditFramePanelFlipY", "FlipYCommand", "FlipCommand", EITHER_WAY},
    {"EditFramePanelIconTap", "FrameEditStyleCommand"},
    {"FrameAlphaPanelUpdate", "AlphaCommand", "PropertyCommand<double, &alpha>", PROPERTY},
    {"FacePanelFlipX", "FlipXCommand", "FlipCommand", EITHER_WAY},
    {"LayerOptionsPanelCopy", "CopyTextCommand"},
    {"LayerOptionsPanelAdd", "NewTextCommand"},
    {"LayerOptionsPanelEdit", "EditTextCommand"},
    {"FontsPanelString", "SelectFontCommand"},
    {"TextInputCommandExec", "TextInputCommand"},
    {"EditTextPanelEditTExt", "EditTextCommand"},
    {"EditTextPanelDuplicate", "CopyTextCommand"},
    {"EditTextPanelEditStyle", "TextEditStyleCommand"},
    {"EditTextPanelEditColor", "TextEditColorCommand"},
    {"EditTextPanelshadow", "TextEditShadowCommand", "SelectPanelCommand<15>", PANEL},
    {"EditTextPanelAddText", "CalloutAddNewTextCommand"},
    {"EditTextPanelIconTap", "TextEditIconTapCommand"},
    {"EditTextStylePanelSelect", "SelectPresetCommand"},
    {"AddNewTextCommandExec", "AddNewTextCommand"},
    {"TextShadowPanelClose", "TextShadowCloseCommand", "SelectPanelCommand<1>", PANEL},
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
    {"EditCutoutPanelDuplicate", "CutoutCopyCommand", "CopyArtworkCommand<CutoutLayerModel, CUTOUT>", ARTWORK},
    {"EditCutoutPanelEdit", "CutoutEditCommand"},
    {"EditCutoutPanelIconTap", "CutoutIconTapCommand"},
    {"CutoutsPanelSelect", "AddCutoutCommand", "AddArtworkCommand<CutoutLayerModel, CUTOUT, CutoutChoice>", ARTWORK},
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
    std::string_view command;
    std::string_view onDesktop;
};

constexpr HostRow HOST_ROWS[] = {
    {"HomeViewBrowseGallery", "StartEditorWPhotoCommand", "StartEditorWBrowseCommand"},
    {"FacebookProxyLoginFailed", "FacebookLoginFailedCommand", NONE},
    {"FacebookProxyAlbumsComplete", "FetchAlbumsCompleteCommand", NONE},
    {"FacebookProxyAlbumsFailed", "FetchAlbumsFailedCommand", NONE},
    {"FacebookProxyPhotosComplete", "FetchPhotosCompleteCommand", NONE},
    {"FacebookProxyPhotosFailed", "FetchAlbumsFailedCommand", NONE},
    {"CutoutSourceViewBrowseGallery", "CutoutBrowseMobileGalleryCommand", "CutoutBrowseGalleryCommand"},
    {"FaceImportViewGetPicture", "FaceGetPictureCommand", "FaceBrowsePictureCommand"},
};

/// Rows that the table lacks, each added to mend a fault.
constexpr Row ADDED_ROWS[] = {
    {"ApplicationFacadeStartupFailed", "StartupFailedCommand", "", "start-up that cannot go on says why"},
    {"AssetManagerProxyConnectFailed", "StartupFailedCommand", "", "a database that cannot be opened stops start-up"},
};

class NotificationTable : public test::AppTest, public testing::WithParamInterface<DeviceProfile> {
protected:
    NotificationTable() { options.device = GetParam(); }

    std::string answer(std::string_view notification) { return className(facade().commandType(notification)); }
};

TEST_P(NotificationTable, EveryRowReachesItsOwnCommand) {
    start();
    for (const Row& row : TABLE) {
        EXPECT_EQ(answer(row.notification), row.ours.empty() ? row.command : row.ours)
            << row.notification << (row.why.empty() ? "" : ": ") << row.why;
    }
    for (const HostRow& row : HOST_ROWS) {
        EXPECT_EQ(answer(row.notification), GetParam().isDesktop() ? row.onDesktop : row.command) << row.notification;
    }
}

TEST_P(NotificationTable, NothingElseHasACommand) {
    start();
    std::set<std::string_view> known;
    for (const Row& row : TABLE) known.insert(row.notification);
    for (const HostRow& row : HOST_ROWS) known.insert(row.notification);
    for (const Row& row : ADDED_ROWS) {
        known.insert(row.notification);
        EXPECT_EQ(answer(row.notification), row.command) << row.notification << ": " << row.why;
    }
    for (const std::string_view name : facade().commandNames()) EXPECT_TRUE(known.contains(name)) << name;
}

TEST_P(NotificationTable, NamesThatNobodyTakesRunNothing) {
    start();
    // The login's row is registered by the first browse that asks for a login.
    for (const char* name :
         {"ApplicationFacadeStageResize", "ApplicationFacadeStartEditor", "ApplicationFacadeStartEditorWithCamera",
          "ApplicationFacadeStartEditorWithBrowse", "FacebookProxyLoginSuccessful"}) {
        EXPECT_EQ(facade().commandType(name), nullptr) << name;
    }
}

TEST_P(NotificationTable, TheFirstFacebookBrowseOffTheDesktopResumesAfterEveryLogin) {
    start();
    facade().sendNotification(gallery::HOME_BROWSE_FACEBOOK);
    driver().settle();
    EXPECT_EQ(answer("FacebookProxyLoginSuccessful"), GetParam().isDesktop() ? NONE : "BrowseFacebookCommand");
}

INSTANTIATE_TEST_SUITE_P(Hosts, NotificationTable, testing::Values(PHONE, DESKTOP),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelt::app
