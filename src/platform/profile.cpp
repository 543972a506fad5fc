#include "platform/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"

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

// The INI files are the program's own, written back: a link at the name reads as no file.
bool readAll(const std::string& path, std::string& out) {
    auto bytes = readFile(path, FileOrigin::Own);
    if (!bytes)
        return false;
    out.assign(bytes->begin(), bytes->end());
    return true;
}

// What a write starts from: the file's text, or none when nothing or a link stands at the name
// (the write replaces the link). False when a file is there that cannot be read: it is not
// overwritten.
bool readForWrite(const std::string& path, std::string& out) {
    if (readAll(path, out))
        return true;
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode);
}

bool writeAll(const std::string& path, std::string_view data) {
    return writeFile(path, data.data(), data.size());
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

// The form of a name that names equal for sameName share: ASCII letters folded, double-byte
// characters kept as they are.
std::string foldedName(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (isLeadByte(out[i]) && i + 1 < out.size())
            ++i;
        else
            out[i] = foldAscii(out[i]);
    }
    return out;
}

// Copies at most size - 1 bytes of whole characters and a zero byte; the number copied.
std::size_t copyOut(std::string_view value, char* buffer, std::size_t size) {
    const std::size_t n = wholeCharsWithin(value, size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

// The value `def` stands for: its trailing blanks removed.
std::string_view defaultValue(std::string_view def) {
    std::string_view d = cString(def);
    while (!d.empty() && isBlank(d.back())) d.remove_suffix(1);
    return d;
}

// A section read at once keeps its first keys only, far more than any of the program's sections
// holds, so that memory stays bounded whatever the file.
constexpr std::size_t kMaxSectionKeys = 65536;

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
    // Only the bytes that fit are copied, however long the value.
    std::string text;
    if (readAll(path, text))
        if (auto v = findValue(text, trim(cString(section)), trim(cString(key))))
            return copyOut(*v, buffer, size);
    return copyOut(defaultValue(def), buffer, size);
}

ProfileSection ProfileSection::read(std::string_view sectionArg, const std::string& path,
                                    std::size_t maxValueBytes) {
    ProfileSection out;
    std::string text;
    if (!readAll(path, text))
        return out;
    const std::string_view section = trim(cString(sectionArg));
    bool inSection = false;
    forEachLine(text, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            inSection = sameName(line.name, section);
        } else if (inSection && line.kind == LineKind::Key &&
                   out.values_.size() < kMaxSectionKeys) {
            // The first line of a key is its value; each is kept only as far as the bound.
            out.values_.try_emplace(
                foldedName(line.name),
                line.value.substr(0, wholeCharsWithin(line.value, maxValueBytes)));
        }
        return true;
    });
    return out;
}

std::optional<std::string_view> ProfileSection::value(std::string_view key) const {
    const auto it = values_.find(foldedName(trim(cString(key))));
    if (it == values_.end())
        return std::nullopt;
    return std::string_view(it->second);
}

std::size_t ProfileSection::getString(std::string_view key, std::string_view def, char* buffer,
                                      std::size_t size) const {
    if (!buffer || size == 0)
        return 0;
    const auto v = value(key);
    return copyOut(v ? *v : defaultValue(def), buffer, size);
}

bool writeProfileString(std::string_view sectionArg, std::optional<std::string_view> keyArg,
                        std::optional<std::string_view> valueArg, const std::string& path) {
    const std::string section = oneLine(trim(cString(sectionArg)));
    const std::string key = keyArg ? oneLine(trim(cString(*keyArg))) : std::string();
    std::string text;
    if (!readForWrite(path, text))
        return false;
    const std::string_view view(text);

    // New lines follow the file's own line breaks; a new file gets CR LF.
    const bool bareNewlines =
        text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos;
    const std::string eol = bareNewlines ? "\n" : "\r\n";

    // One pass over the file finds the edits: byte ranges replaced by new text, in order.
    struct Edit {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits;
    bool inSection = false;
    bool sectionSeen = false;
    bool inFirstSection = false;
    bool replaced = false;
    std::size_t afterFirstSection = 0;  // behind its header or its last non-blank line
    forEachLine(view, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            inSection = sameName(line.name, section);
            inFirstSection = inSection && !sectionSeen;
            if (inFirstSection)
                afterFirstSection = line.next;
            sectionSeen = sectionSeen || inSection;
        }
        if (!inSection)
            return true;
        if (!keyArg) {
            // Deleting the section: its header and every line up to the next section.
            if (!edits.empty() && edits.back().end == line.begin)
                edits.back().end = line.next;
            else
                edits.push_back({line.begin, line.next, {}});
            return true;
        }
        if (line.kind == LineKind::Section)
            return true;
        if (inFirstSection && !trim(view.substr(line.begin, line.end - line.begin)).empty())
            afterFirstSection = line.next;
        if (line.kind != LineKind::Key || !sameName(line.name, key))
            return true;
        if (!valueArg) {
            edits.push_back({line.begin, line.next, {}});
        } else if (!replaced) {
            // Keep the key as the file spells it; replace what follows the '='.
            std::string_view raw = view.substr(line.begin, line.end - line.begin);
            edits.push_back(
                {line.begin, line.end,
                 std::string(raw.substr(0, raw.find('=') + 1)) + oneLine(cString(*valueArg))});
            replaced = true;
        }
        return true;
    });

    if (!keyArg || !valueArg) {
        if (edits.empty())
            return true;  // nothing to delete: the file is not touched
    } else if (!replaced) {
        const std::string entry = key + "=" + oneLine(cString(*valueArg)) + eol;
        std::size_t at = sectionSeen ? afterFirstSection : text.size();
        std::string insert;
        if (at > 0 && text[at - 1] != '\n')
            insert = eol;  // the file's last line had no break
        if (!sectionSeen)
            insert += "[" + section + "]" + eol;
        insert += entry;
        // A key goes after the section's last line, so before any edit behind that point.
        auto pos = edits.begin();
        while (pos != edits.end() && pos->begin < at) ++pos;
        edits.insert(pos, {at, at, std::move(insert)});
    }

    std::string out;
    out.reserve(text.size() + 256);
    std::size_t pos = 0;
    for (const Edit& e : edits) {
        out.append(view.substr(pos, e.begin - pos));
        out += e.text;
        pos = e.end;
    }
    out.append(view.substr(pos));
    return writeAll(path, out);
}

bool writeProfileStrings(std::string_view sectionArg, const std::vector<ProfileEntry>& entries,
                         const std::string& path) {
    if (entries.empty())
        return true;
    const std::string section = oneLine(trim(cString(sectionArg)));
    std::string text;
    if (!readForWrite(path, text))
        return false;
    const std::string_view view(text);

    // The lines of the section's blocks (a header of its name and the lines up to the next
    // header), in the file's order, are the only ones a write changes or adds to; the rest of
    // the file is copied as read.
    struct OwnLine {
        std::size_t at;    // its first byte in the file read; a new line: the byte it goes before
        std::size_t skip;  // the bytes of the file read it stands for (0 for a new line)
        std::string text;  // without its line break
        std::string brk;   // its line break
        bool firstBlock;   // in the first block, where new keys go
    };
    std::vector<OwnLine> own;
    bool inSection = false;
    bool sectionSeen = false;
    bool inFirstSection = false;
    forEachLine(view, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            inSection = sameName(line.name, section);
            inFirstSection = inSection && !sectionSeen;
            sectionSeen = sectionSeen || inSection;
        }
        if (inSection)
            own.push_back({line.begin, line.next - line.begin,
                           std::string(view.substr(line.begin, line.end - line.begin)),
                           std::string(view.substr(line.end, line.next - line.end)),
                           inFirstSection});
        return true;
    });
    // A section whose header does not read back as its name (a ']' inside it) gets a header of
    // its own at every new key, behind the file, as the single writes give it.
    const std::string header = "[" + section + "]";
    const Line headerLine = classify(header, 0, header.size(), header.size());
    const bool headerReadsBack = sameName(headerLine.name, section);
    std::string tail;  // added behind the file outside the section's blocks
    bool hasLf = view.find('\n') != std::string_view::npos;
    bool hasCrLf = view.find("\r\n") != std::string_view::npos;
    std::size_t size = view.size();
    bool stopped = false;

    for (const ProfileEntry& e : entries) {
        // A single write of a file grown past the cap of the reading would fail, and every
        // write after it.
        if (size > kMaxTextFileBytes) {
            stopped = true;
            break;
        }
        const std::string key = oneLine(trim(cString(e.key)));
        const std::string value = oneLine(cString(e.value));
        const std::string eol = hasLf && !hasCrLf ? "\n" : "\r\n";
        auto found = std::find_if(own.begin(), own.end(), [&](const OwnLine& l) {
            const Line line = classify(l.text, 0, l.text.size(), l.text.size());
            return line.kind == LineKind::Key && sameName(line.name, key);
        });
        if (found != own.end()) {
            const std::size_t before = found->text.size();
            found->text = found->text.substr(0, found->text.find('=') + 1) + value;
            size = size - before + found->text.size();
            continue;
        }
        const std::string entry = key + "=" + value;
        // A break added behind a last line without one; "\n" behind a CR makes a CR LF.
        auto breakAfter = [&](char last, std::string& brk) {
            if (eol == "\n" && last == '\r')
                hasCrLf = true;
            brk += eol;
            size += eol.size();
        };
        std::size_t last = own.size();  // the first block's last line that is not blank
        for (std::size_t i = 0; i < own.size() && own[i].firstBlock; ++i)
            if (!trim(own[i].text).empty())
                last = i;
        if (last < own.size()) {
            OwnLine& prev = own[last];
            // The line is not blank, so it has a last byte.
            const char lastByte = prev.brk.empty() ? prev.text.back() : prev.brk.back();
            if (lastByte != '\n') {
                // A lone CR that stood as its break is read as part of its text before a CR LF.
                prev.text += prev.brk;
                prev.brk.clear();
                breakAfter(lastByte, prev.brk);
                if (prev.brk == "\n" && !prev.text.empty() && prev.text.back() == '\r') {
                    prev.text.pop_back();
                    prev.brk = "\r\n";
                }
            }
            const std::size_t at = prev.at + prev.skip;
            own.insert(own.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                       OwnLine{at, 0, entry, eol, true});
        } else {
            const bool empty = view.empty() && tail.empty();
            const char lastByte = tail.empty() ? (empty ? '\n' : view.back()) : tail.back();
            if (!empty && lastByte != '\n')
                breakAfter(lastByte, tail);
            if (headerReadsBack) {
                own.push_back({view.size(), 0, header, eol, true});
                own.push_back({view.size(), 0, entry, eol, true});
            } else {
                tail += header + eol + entry + eol;
            }
            size += header.size() + eol.size();
        }
        size += entry.size() + eol.size();
        hasLf = true;
        hasCrLf = hasCrLf || eol == "\r\n";
    }

    std::string out;
    out.reserve(size);
    std::size_t pos = 0;
    bool tailDone = false;
    for (const OwnLine& l : own) {
        if (l.at == view.size() && !tailDone) {
            out.append(view.substr(pos));
            pos = view.size();
            out += tail;
            tailDone = true;
        }
        out.append(view.substr(pos, l.at - pos));
        out += l.text;
        out += l.brk;
        pos = l.at + l.skip;
    }
    out.append(view.substr(pos));
    if (!tailDone)
        out += tail;
    return writeAll(path, out) && !stopped;
}

}  // namespace platform
