// The download of the match configuration file that the server names but the program folder
// does not hold (or holds with another digest): the body is kept only when it has the server's
// digest, written beside the file and renamed into place, then checked and loaded as command 80
// does with a file it finds.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/client.h"
#include "matches/config.h"
#include "matches/matches.h"
#include "platform/files.h"
#include "platform/md5.h"

namespace matches {

namespace {

bool sameDigest(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void downloadDone(app::Client& c, const std::string& url, const std::string& digest,
                  const platform::HttpResult& r) {
    State& m = c.matches;
    m.g_MatchFileRequest = 0;
    // A later command 80 may have named another file meanwhile.
    if (m.MatchFileUrl != url || m.Md5_Server != digest)
        return;
    if (!r.ok || r.body.empty() || r.body.size() > State::kMatchFileMaxBytes)
        return;
    if (!sameDigest(platform::md5Hex(r.body.data(), r.body.size()), digest))
        return;
    if (!GetMatchFileName(c))
        return;
    const std::string path = platform::joinPath(platform::programFolder(), m.MatchFileName);
    const std::string part = path + ".part";
    // A file that cannot be stored (a program folder closed to the player, a path too long, a
    // folder at its name) is said on standard error, as the client's other failures are.
    const auto notStored = [&] {
        const int err = errno;
        platform::removeFile(part);
        std::fprintf(stderr, "ravolt: the match configuration %s cannot be stored: %s\n",
                     path.c_str(), std::strerror(err));
    };
    if (!platform::writeFile(part, r.body.data(), r.body.size())) {
        notStored();
        return;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        notStored();
        return;
    }
    if (!checkMd5(c))
        return;
    initMatchUI(c);
    if (GetAllMatch(c)) {
        m.g_bMatchOn = true;
        m.g_bMatchConfigOK = true;
        m.g_bMatchDownload = false;
    } else {
        m.g_bMatchOn = false;
        m.g_bMatchListReady = false;
    }
}

}  // namespace

void DownloadMatchFile(app::Client& c) {
    State& m = c.matches;
    if (m.g_MatchFileRequest != 0) {
        c.svc.http.cancel(m.g_MatchFileRequest);
        m.g_MatchFileRequest = 0;
    }
    if (!platform::isHttpUrl(m.MatchFileUrl) || m.Md5_Server.empty() || !GetMatchFileName(c))
        return;
    platform::HttpLimits limits;
    limits.maxBytes = State::kMatchFileMaxBytes;
    const std::string url = m.MatchFileUrl;
    const std::string digest = m.Md5_Server;
    app::Client* cp = &c;
    m.g_MatchFileRequest = c.svc.http.get(
        url, limits,
        [cp, url, digest](const platform::HttpResult& r) { downloadDone(*cp, url, digest, r); });
}

}  // namespace matches
