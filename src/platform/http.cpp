/*
 * Supplies an HTTP client that does nothing, whose get returns 0 without calling its callback and
 * whose cancel ignores its argument, shared as one static instance, plus a check that text is an
 * http or https address with a host and no blanks or control characters.
 */
#include <cctype>

#include "platform/services.h"

namespace platform {

namespace {

class NoHttp : public HttpClient {
  public:
    Request get(const std::string&, const HttpLimits&, Done) override { return 0; }
    void cancel(Request) override {}
};

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

}  // namespace

HttpClient& HttpClient::none() {
    static NoHttp none;
    return none;
}

bool isHttpUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // A host must follow; nothing in the address may be a blank or a control character.
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#')
        return false;
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F)
            return false;
    return true;
}

}  // namespace platform
