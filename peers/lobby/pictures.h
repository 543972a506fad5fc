// The stand-in lobby's goods and its picture server: the site's items for the catalogue, and a
// small HTTP server on 127.0.0.1 that answers GET /res/<picture name>.gif with the item's
// picture from a folder of numbered GIFs (<folder>/<number>.gif), 404 for anything else.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "peers/common/http_server.h"
#include "platform/runtime.h"

namespace lobby {

// One item of the site's catalogue; `picture` numbers its GIF in the picture folder, 0 for an
// item whose picture the server does not have.
struct GoodsItem {
    int id;
    const char* na;
    const char* des;
    const char* un;
    const char* sid1;
    int qlt;
    int exchange;
    int price;
    int picture;
};
const std::vector<GoodsItem>& siteGoods();

// The whole HTTP answer to one request (its request line and headers) for pictures kept in
// `folder`.
std::string pictureAnswer(const std::string& folder, const std::string& request);

// The goods pictures of `folder` over HTTP on loopback; each request is logged to `log`.
class PictureServer {
  public:
    PictureServer(platform::Runtime& rt, std::string folder, std::ostream& log);

    // Listens on 127.0.0.1 at `port` (0: any free port); false when it cannot.
    bool start(int port) { return http_.start(port); }
    int port() const { return http_.port(); }

  private:
    std::string folder_;
    std::ostream& log_;
    peer::HttpServer http_;
};

}  // namespace lobby
