#include "platform/profile.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLeadByte(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x81 && u <= 0xFE;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Text as a C string would carry it: up to the first zero byte.
std::string_view cString(std::string_view s) {
    auto nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal without regard to ASCII case. The second byte of a double-byte character may fall in
// the ASCII letter range, so it is compared exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (isLeadByte(a[i]) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

// The position of `c` in s, skipping the second bytes of double-byte characters.
std::size_t findByte(std::string_view s, char c) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c)
            return i;
        if (isLeadByte(s[i]))
            ++i;
    }
    return std::string_view::npos;
}

// Length of the longest prefix of s of at most `limit` bytes that splits no character.
std::size_t wholeCharsWithin(std::string_view s, std::size_t limit) {
    if (s.size() <= limit)
        return s.size();
    std::size_t i = 0;
    while (i < limit) {
        std::size_t len = (isLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
        if (i + len > limit)
            break;
        i += len;
    }
    return i;
}

bool readAll(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeAll(const std::string& path, std::string_view data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

enum class LineKind { Other, Section, Key };

struct Line {
    std::size_t begin;  // first byte of the line
    std::size_t end;    // end of its text, before the line break
    std::size_t next;   // first byte of the next line
    LineKind kind;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

Line classify(std::string_view text, std::size_t begin, std::size_t end, std::size_t next) {
    Line line{begin, end, next, LineKind::Other, {}, {}};
    std::string_view s = trim(text.substr(begin, end - begin));
    if (!s.empty() && s.front() == '[') {
        std::string_view inner = s.substr(1);
        auto close = findByte(inner, ']');
        line.kind = LineKind::Section;
        line.name = trim(close == std::string_view::npos ? inner : inner.substr(0, close));
        return line;
    }
    auto eq = s.find('=');  // '=' is never the second byte of a double-byte character
    if (eq != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.name = trim(s.substr(0, eq));
        line.value = trim(s.substr(eq + 1));
    }
    return line;
}

// Calls fn(line) for every line of the text until fn returns false.
template <class Fn>
void forEachLine(std::string_view text, Fn fn) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto nl = text.find('\n', pos);
        std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (end > pos && text[end - 1] == '\r')
            --end;
        if (!fn(classify(text, pos, end, next)))
            return;
        pos = next;
    }
}

std::optional<std::string_view> findValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    std::optional<std::string_view> found;
    bool inSection = false;
    forEachLine(text, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            inSection = sameName(line.name, section);
        } else if (inSection && line.kind == LineKind::Key && sameName(line.name, key)) {
            found = line.value;
            return false;
        }
        return true;
    });
    return found;
}

// A name or value is stored on one line: line breaks inside it become blanks.
std::string oneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

}  // namespace

std::optional<std::string> readProfileValue(std::string_view section, std::string_view key,
                                            const std::string& path) {
    std::string text;
    if (!readAll(path, text))
        return std::nullopt;
    auto v = findValue(text, trim(cString(section)), trim(cString(key)));
    if (!v)
        return std::nullopt;
    return std::string(*v);
}

std::size_t getProfileString(std::string_view section, std::string_view key, std::string_view def,
                             char* buffer, std::size_t size, const std::string& path) {
    if (!buffer || size == 0)
        return 0;
    std::string value;
    if (auto v = readProfileValue(section, key, path)) {
        value = std::move(*v);
    } else {
        std::string_view d = cString(def);
        while (!d.empty() && isBlank(d.back())) d.remove_suffix(1);
        value.assign(d);
    }
    std::size_t n = wholeCharsWithin(value, size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

bool writeProfileString(std::string_view sectionArg, std::optional<std::string_view> keyArg,
                        std::optional<std::string_view> valueArg, const std::string& path) {
    const std::string section = oneLine(trim(cString(sectionArg)));
    std::string text;
    readAll(path, text);  // a missing file reads as empty

    std::vector<Line> lines;
    forEachLine(text, [&](const Line& line) {
        lines.push_back(line);
        return true;
    });
    // New lines follow the file's own line breaks; a new file gets CR LF.
    const bool bareNewlines =
        text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos;
    const std::string eol = bareNewlines ? "\n" : "\r\n";

    std::vector<bool> dropLine(lines.size(), false);
    bool dropped = false;
    std::size_t replaceIdx = lines.size();  // none
    std::string replacement;
    std::size_t insertAfterIdx = lines.size();  // none
    std::string insertion;
    std::string append;

    if (!keyArg) {
        // Delete every section of that name with all its lines.
        bool inSection = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == LineKind::Section)
                inSection = sameName(lines[i].name, section);
            if (inSection)
                dropLine[i] = dropped = true;
        }
        if (!dropped)
            return true;
    } else {
        const std::string key = oneLine(trim(cString(*keyArg)));
        bool inSection = false;
        bool inFirstSection = false;
        std::size_t firstSection = lines.size();
        std::size_t lastOfFirst =
            lines.size();  // the first section's header or last non-blank line
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.kind == LineKind::Section) {
                inSection = sameName(line.name, section);
                inFirstSection = inSection && firstSection == lines.size();
                if (inFirstSection)
                    firstSection = lastOfFirst = i;
                continue;
            }
            if (!inSection)
                continue;
            if (inFirstSection &&
                !trim(std::string_view(text).substr(line.begin, line.end - line.begin)).empty())
                lastOfFirst = i;
            if (line.kind != LineKind::Key || !sameName(line.name, key))
                continue;
            if (!valueArg) {
                dropLine[i] = dropped = true;
            } else if (replaceIdx == lines.size()) {
                replaceIdx = i;
            }
        }
        if (!valueArg) {
            if (!dropped)
                return true;
        } else {
            const std::string value = oneLine(cString(*valueArg));
            if (replaceIdx < lines.size()) {
                // Keep the key as the file spells it; replace what follows the '='.
                const Line& line = lines[replaceIdx];
                std::string_view raw =
                    std::string_view(text).substr(line.begin, line.end - line.begin);
                replacement = std::string(raw.substr(0, raw.find('=') + 1)) + value;
            } else if (firstSection < lines.size()) {
                insertAfterIdx = lastOfFirst;
                insertion = key + "=" + value + eol;
            } else {
                append = "[" + section + "]" + eol + key + "=" + value + eol;
            }
        }
    }

    std::string out;
    out.reserve(text.size() + replacement.size() + insertion.size() + append.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (dropLine[i])
            continue;
        if (i == replaceIdx) {
            out += replacement;
            out.append(text, line.end, line.next - line.end);
        } else {
            out.append(text, line.begin, line.next - line.begin);
        }
        if (i == insertAfterIdx) {
            if (out.empty() || out.back() != '\n')
                out += eol;
            out += insertion;
        }
    }
    if (!append.empty()) {
        if (!out.empty() && out.back() != '\n')
            out += eol;
        out += append;
    }
    return writeAll(path, out);
}

}  // namespace platform
