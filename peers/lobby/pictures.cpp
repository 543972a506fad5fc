/*
 * Answers the client's picture requests for the goods catalogue. pictureAnswer looks only at the
 * request line, takes the name after "GET /res/", matches it against each item's sid1 plus ".gif"
 * in siteGoods, and sends that item's numbered GIF from the folder. Anything else gets 400 or 404.
 * PictureServer hands each request to pictureAnswer through a peer::HttpServer and logs the
 * request line with the status it got.
 */
#include "pictures.h"

#include "platform/files.h"

namespace lobby {

namespace {

// Content-Length comes from the body's size, and Connection: close ends the exchange after this
// one answer.
std::string answer(int status, const char* reason, const std::string& type,
                   const std::string& body) {
    return "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

}  // namespace

const std::vector<GoodsItem>& siteGoods() {
    static const std::vector<GoodsItem> goods = {
        {1, "金币", "游戏中通用的金币", "枚", "jinbi", 1, 0, 1, 1},
        {3, "香烟", "可作为赌注的香烟", "包", "xiangyan", 1, 0, 100, 2},
        {7, "玉石", "在奖励中赢得的玉石", "块", "yushi", 2, 1, 500, 3},
        {12, "宝箱钥匙", "打开宝箱的钥匙", "把", "yaoshi", 2, 0, 200, 4},
        {20, "手机充值卡", "可兑换的充值卡", "张", "chongzhika", 3, 1, 10000, 5},
    };
    return goods;
}

std::string pictureAnswer(const std::string& folder, const std::string& request) {
    // Headers after the first CR LF are ignored; with no CR LF, find gives npos and the whole
    // request is the line.
    const std::string line = request.substr(0, request.find("\r\n"));
    const std::string prefix = "GET /res/";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return answer(400, "Bad Request", "text/plain", "bad request\n");
    // The name runs to the space before the HTTP version, or to the line's end: "GET
    // /res/jinbi.gif HTTP/1.0" gives "jinbi.gif".
    const std::size_t end = line.find(' ', prefix.size());
    const std::string name = line.substr(
        prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
    for (const GoodsItem& g : siteGoods()) {
        // Items whose picture is 0 are skipped, so their names answer 404.
        if (g.picture <= 0 || name != std::string(g.sid1) + ".gif")
            continue;
        auto bytes =
            platform::readFile(platform::joinPath(folder, std::to_string(g.picture) + ".gif"),
                               platform::FileOrigin::Installed, 1 << 20);
        // A missing or unreadable GIF answers 404, as an unknown name does.
        if (!bytes)
            break;
        return answer(200, "OK", "image/gif", std::string(bytes->begin(), bytes->end()));
    }
    return answer(404, "Not Found", "text/plain", "no such picture\n");
}

PictureServer::PictureServer(platform::Runtime& rt, std::string folder, std::ostream& log)
    : folder_(std::move(folder)), log_(log), http_(rt, [this](const std::string& request) {
          std::string out = pictureAnswer(folder_, request);
          // "HTTP/1.0 " is 9 characters, so this takes the three-digit status, such as "200".
          log_ << "picture " << request.substr(0, request.find("\r\n")) << " -> "
               << out.substr(9, 3) << std::endl;
          return out;
      }) {}

}  // namespace lobby
