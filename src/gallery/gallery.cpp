/*
 * Sets up the gallery by passing the facade to the register function of each of its parts, one
 * after another; it keeps no state of its own.
 */
#include "gallery/gallery.h"

#include "gallery/choosers/choosers.h"
#include "gallery/create/home_view.h"
#include "gallery/my_stuff/my_stuff.h"
#include "gallery/online/online_memes.h"
#include "gallery/root/gallery_root.h"
#include "gallery/social/social_commands.h"

namespace varnelt::gallery {

void registerGallery(mvc::Facade& facade) {
    registerGalleryRoot(facade);
    registerCreate(facade);
    registerChoosers(facade);
    registerMyStuff(facade);
    registerOnlineMemes(facade);
    registerSocial(facade);
}

}  // namespace varnelt::gallery
