/*
 * Parses XML bytes into a pugixml document, after converting them to UTF-8. declaredEncoding reads
 * the encoding named in the leading XML declaration. loadXml then takes the bytes as they are when
 * that encoding is UTF-8 or none, converts them with fromGbk when it is GBK or one of its listed
 * aliases, and refuses any other encoding. loadXmlFile reads the file's bytes with readFile, then
 * hands them to loadXml.
 */
#include "platform/xml.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "platform/gbk.h"

namespace platform {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string declaredEncoding(std::string_view bytes) {
    // A UTF-8 byte order mark is skipped, so a file that begins with one still shows its
    // declaration.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    auto end = bytes.find("?>");
    if (end == std::string_view::npos)
        return {};
    // Only the declaration before the first "?>" is searched, so an "encoding" word later in the
    // document is never taken.
    std::string_view decl = bytes.substr(0, end);
    auto at = decl.find("encoding");
    if (at == std::string_view::npos)
        return {};
    auto eq = decl.find('=', at);
    if (eq == std::string_view::npos)
        return {};
    auto q = decl.find_first_of("\"'", eq);
    if (q == std::string_view::npos)
        return {};
    // The closing quote must match the opening one: encoding='GBK' yields GBK, and a missing
    // closing quote yields "".
    auto close = decl.find(decl[q], q + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(decl.substr(q + 1, close - q - 1));
}

bool loadXml(std::string_view bytes, pugi::xml_document& doc) {
    // Lowered so that names such as UTF-8 or GB2312 match in any case.
    std::string enc = lower(declaredEncoding(bytes));
    std::string utf8;
    if (enc == "gbk" || enc == "gb2312" || enc == "gb18030" || enc == "cp936") {
        // The codec stops at a zero byte, which well-formed XML never holds.
        if (bytes.find('\0') != std::string_view::npos)
            return false;
        utf8 = fromGbk(bytes);
    } else if (enc.empty() || enc == "utf-8" || enc == "utf8") {
        utf8.assign(bytes);
    } else {
        // An unsupported encoding returns false before parsing, so doc is not loaded from these
        // bytes.
        return false;
    }
    pugi::xml_parse_result r =
        doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    return static_cast<bool>(r);
}

bool loadXmlFile(const std::string& path, FileOrigin origin, pugi::xml_document& doc) {
    auto bytes = readFile(path, origin);
    if (!bytes)
        return false;
    return loadXml(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                   doc);
}

}  // namespace platform
