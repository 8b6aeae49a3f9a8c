/*
 * Loads thumbs and previews through the content models and checks the events they send, then the
 * order and the removal of saved pictures and cutouts, and last how RateBoxProxy counts saves. The
 * ContentTest fixture holds one run with a catalogue loaded into it. A load only starts the work:
 * a test calls run.settle() before it reads an EventLog or the loaded flags. The rate box test has
 * a run of its own, because it is about what stays in the stored settings.
 */
#include "catalog/config.h"
#include "catalog/content/content_proxies.h"
#include "catalog/db/assets_manager.h"
#include "catalog/helpers.h"
#include "catalog/rate_box_proxy.h"
#include "context/stores/shared_storage.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::catalog {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ContentTest : public testing::Test {
protected:
    template <class Proxy>
    Proxy& list() {
        return *run.facade().retrieveProxy<Proxy>();
    }

    // The binding needs exactly four events in the model, so a fifth would stop this from
    // compiling. The log hears all of them, and an event that was not expected shows up too.
    static std::unique_ptr<EventLog> logOf(ContentModel& model) {
        const auto& [a, b, c, d] = model.events();
        return std::make_unique<EventLog>(model, std::initializer_list<Event<>>{a, b, c, d});
    }

    // Declared before manager, because members are built in this order and loadCatalog() needs the
    // run.
    test::TestContext run;
    AssetsManager& manager = test::loadCatalog(run);
};

TEST_F(ContentTest, EveryShippedPictureAndPackageLoads) {
    const auto check = [&](const auto& models) {
        EXPECT_FALSE(models.empty());
        for (const auto& model : models) {
            model->loadThumb();
            model->loadPreview();
            run.settle();
            EXPECT_TRUE(model->thumbLoaded() && model->previewLoaded()) << model->id();
            model->dispose();
        }
    };
    check(list<MemesAssetsProxy>().all());
    check(list<CutoutAssetsProxy>().all());
    check(list<TemplateMemesAssetsProxy>().all());
    for (const auto& model : list<TemplateMemesAssetsProxy>().all()) {
        // A file that cannot be read or opened turns into an empty archive here, so it fails the
        // check under its own path.
        for (const auto& file : {model->sourcePath(), model->sourceLandscapePath(), model->sourcePortraitPath()}) {
            EXPECT_TRUE(ZipArchive::open(file.read().orEmpty()).orEmpty().contains("theme.xml")) << file.path();
        }
    }
}

TEST_F(ContentTest, AMissingOrDamagedPictureEndsInItsErrorEvent) {
    for (const auto& path :
         {Config::resolveMyOstrik("1", "n_preview.jpg"), Config::resolveCutout("1"), Config::resolveAssets("bad")}) {
        // These files exist but cannot be decoded. The meme's thumb "missing" is not written, and
        // an empty gid resolves to no path, so absent files are covered as well.
        write(path, asBytes("\xFF\xD8\xFF no picture"));
    }
    for (const auto& model : std::vector<std::shared_ptr<ContentModel>>{
             std::make_shared<ZeVevuzModel>(ZeVevuz{.gid = "1", .name = "n"}),
             std::make_shared<ZeVevuzModel>(ZeVevuz{.gid = "", .name = "n"}),
             std::make_shared<saved::CutoutModel>(Cutout{.gid = "1"}),
             std::make_shared<MemeModel>(Meme{.file = "bad", .thumb = "missing"}),
             std::make_shared<TemplateMemeModel>(TemplateMeme{.thumb = "bad"})}) {
        const auto log = logOf(*model);
        model->loadThumb();
        model->loadPreview();
        run.settle();
        EXPECT_THAT(log->take(), ElementsAre(model->events().thumbError.name, model->events().previewError.name));
    }
}

TEST_F(ContentTest, DisposingAbandonsTheLoadOfASampleButNotOfASavedPicture) {
    const auto picture = std::make_shared<ZeVevuzModel>(test::addSavedPicture(run, "1"));
    const auto sample = list<MemesAssetsProxy>().all().front();
    const auto pictureLog = logOf(*picture);
    const auto sampleLog = logOf(*sample);
    // The thumb of the saved picture still arrives after dispose(), while both loads of the sample
    // end without any event, not even an error.
    picture->loadThumb();
    picture->dispose();
    sample->load();
    sample->loadPreview();
    sample->dispose();
    run.settle();
    EXPECT_THAT(pictureLog->take(), ElementsAre("ZeVevuzModelEventThumbComplete"));
    EXPECT_THAT(sampleLog->take(), IsEmpty());

    // An abandoned load does not block a later one, and two calls in a row give a single event.
    sample->loadPreview();
    sample->loadPreview();
    run.settle();
    EXPECT_THAT(sampleLog->take(), ElementsAre("PreviewCOmplete"));
    // This copy shares its pixels with the model, so disposePreview() empties it as well.
    const BitmapData pixels = sample->preview();
    sample->disposePreview();
    EXPECT_FALSE(pixels || sample->previewLoaded());
}

TEST_F(ContentTest, SavedPicturesAreListedNewestFirstInOneSharedList) {
    for (const char* gid : {"a", "b", "c"}) test::addSavedPicture(run, gid);
    // Registered again after the rows are written, so that the new proxies list them.
    registerContentProxies(run.facade());
    auto& pictures = list<VaRidevoAssetsProxy>();
    // A reference to the proxy's own list: the later additions and removals show through it.
    const auto& held = pictures.all();
    pictures.add({.gid = "d"});
    // "a" is listed already, so it is neither doubled nor moved to the front.
    pictures.add({.gid = "a"});
    EXPECT_THAT(each(held, &ZeVevuzModel::gid), ElementsAre("d", "c", "b", "a"));

    for (const char* gid : {"a", "c"}) pictures.getModelByGid(gid)->setToDelete(true);
    EXPECT_THAT(each(pictures.markedForDelete(), &ZeVevuzModel::gid), ElementsAre("c", "a"));
    pictures.removeMarked();
    // This is a new model that only has the gid of a listed one, and "b" stays in the list.
    pictures.removeZeVevuz(ZeVevuzModel({.gid = "b"}));
    EXPECT_THAT(each(held, &ZeVevuzModel::gid), ElementsAre("d", "b"));
}

TEST_F(ContentTest, OnlyTheUsersOwnCutoutsCanBeRemoved) {
    auto& cutouts = list<CutoutAssetsProxy>();
    for (const char* gid : {"a", "b", "c"}) test::addUserCutout(run, gid);
    const std::size_t shipped = cutouts.assets().size();
    // Marks the shipped cutouts too, yet markedForDelete() returns just the user's "b" and "a".
    for (const auto& model : cutouts.all()) model->setToDelete(model->gid() != "c");
    EXPECT_THAT(each(cutouts.markedForDelete(), &saved::CutoutModel::gid), ElementsAre("b", "a"));

    cutouts.removeMarked();
    // The cutouts a, b and c took the ids 1 to 3. With c still there, the next id is 4.
    EXPECT_EQ(cutouts.add({.gid = "d"}).id, 4) << "the largest id and one";
    EXPECT_EQ(cutouts.all().size(), shipped + 2);
    EXPECT_EQ(cutouts.all().front()->gid(), "d");
    EXPECT_THAT(each(manager.managers().cutouts->cutoutsUGC(), &Cutout::gid), ElementsAre("c", "d"));
}

TEST(RateBox, ShowsAtEveryFifthSaveAcrossRunsUntilNever) {
    const test::TestRuntime run;
    // Each action gets a fresh storage and proxy, so a count can reach the next action only
    // through what was stored.
    const auto inNewRun = [](auto action) {
        context::SharedStorage settings("settings");
        RateBoxProxy proxy(settings);
        return action(proxy);
    };
    const auto answers = [&](int saves) {
        std::string shown;
        while (saves-- > 0) shown += inNewRun(std::mem_fn(&RateBoxProxy::showBox)) ? 'X' : '.';
        return shown;
    };
    EXPECT_EQ(answers(11), "....X....X.");
    inNewRun([](RateBoxProxy& proxy) { proxy.setNever(true); });
    // Eleven saves are counted by now, so the box would be due at the 15th, the fourth of these
    // six, if setNever() had not been stored.
    EXPECT_EQ(answers(6), "......");
}

}  // namespace
}  // namespace varnelt::catalog
