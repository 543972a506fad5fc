/*
 * Hands an animated GIF control the client's runtime and HTTP service.
 */
#include "media/gif_services.h"

#include "app/client.h"

namespace media {

void attachGifControl(app::Client& c, ucAniGIF& gif) {
    gif.attach(&c.svc.runtime, &c.svc.http);
}

}  // namespace media
