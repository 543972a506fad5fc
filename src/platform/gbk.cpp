#include "platform/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t len = c < 0x80             ? 1
                            : (c & 0xE0) == 0xC0 ? 2
                            : (c & 0xF0) == 0xE0 ? 3
                            : (c & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (len == 0 || len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80)
            return 0;
    return len;
}

bool isGbkLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
bool isGbkTrail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

// One iconv conversion of a whole buffer; unconvertible input is replaced and skipped.
std::string convert(const char* to, const char* from, std::string_view in, bool toGbkDir) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    out.resize(in.size() * 4 + 8);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break;  // cannot happen with the 4x buffer
        // EILSEQ or EINVAL: replace the offending character and go on. A well-formed character
        // without a code is replaced whole; a malformed byte alone, and the next byte is read
        // afresh, so that no good byte is lost behind a bad one.
        std::string_view rest(inPtr, inLeft);
        size_t skip = 1;
        if (toGbkDir) {
            skip = std::max<std::size_t>(utf8SequenceLength(rest), 1);
            const char repl = '?';
            if (outLeft >= 1) {
                *outPtr++ = repl;
                --outLeft;
            }
        } else {
            const auto c = static_cast<unsigned char>(rest[0]);
            skip = inLeft >= 2 && isGbkLead(c) && isGbkTrail(static_cast<unsigned char>(rest[1]))
                       ? 2
                       : 1;
            const char repl[] = "\xEF\xBF\xBD";
            if (outLeft >= 3) {
                std::memcpy(outPtr, repl, 3);
                outPtr += 3;
                outLeft -= 3;
            }
        }
        inPtr += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::string toGbk(std::string_view utf8) {
    return convert("GBK", "UTF-8", utf8, true);
}

std::string fromGbk(std::string_view gbk) {
    auto nul = gbk.find('\0');
    if (nul != std::string_view::npos)
        gbk = gbk.substr(0, nul);
    return convert("UTF-8", "GBK", gbk, false);
}

std::string fromGbkField(const std::uint8_t* field, std::size_t size) {
    return fromGbk(std::string_view(reinterpret_cast<const char*>(field), size));
}

std::u32string toCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + len > s.size()) {
            out.push_back(0xFFFD);  // cut short: this byte alone, the next read afresh
            ++i;
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string fromCodePoints(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) out += encodeUtf8(cp);
    return out;
}

bool isSingleByteGbk(char32_t cp) {
    if (cp < 0x80)
        return true;
    // The euro sign has the one-byte code 0x80; a character with no GBK code is written as
    // the one byte '?'. Everything else that has a code takes two bytes.
    return toGbk(encodeUtf8(cp)).size() == 1;
}

int gbkColumns(char32_t cp) {
    return isSingleByteGbk(cp) ? 1 : 2;
}

std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

std::string leftChars(std::string_view utf8, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (count == n)
                return std::string(utf8.substr(0, i));
            ++count;
        }
    }
    return std::string(utf8);
}

}  // namespace platform
