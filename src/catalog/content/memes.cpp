/*
 * Turns the paths stored in shipped rows into files below the assets folder. A refused path still
 * gives an `AssetFile`, whose reads answer with the reason.
 */
#include "catalog/content/memes.h"

#include "catalog/config.h"

namespace varnelt::catalog {

AssetFile MemeModel::sourcePath() const {
    return AssetFile(Config::resolveAssets(row_.file));
}
AssetFile MemeModel::thumbFile() const {
    return AssetFile(Config::resolveAssets(row_.thumb));
}

AssetFile TemplateMemeModel::sourcePath() const {
    return AssetFile(Config::resolveAssets(row_.file));
}
AssetFile TemplateMemeModel::sourceLandscapePath() const {
    return AssetFile(Config::resolveAssets(row_.file_landscape));
}
AssetFile TemplateMemeModel::sourcePortraitPath() const {
    return AssetFile(Config::resolveAssets(row_.file_portrait));
}
// Serves the preview too, so `loadPreview` reads the same file into a picture of its own.
AssetFile TemplateMemeModel::thumbFile() const {
    return AssetFile(Config::resolveAssets(row_.thumb));
}

}  // namespace varnelt::catalog
