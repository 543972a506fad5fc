// The XML reader: catalogue files are GBK (declared "GBK" or "GB2312"); they are transcoded to
// UTF-8 and parsed with pugixml, so every text read from the tree is UTF-8.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

// Parses XML bytes in the encoding their declaration names (GBK, GB2312, GB18030 or UTF-8; no
// declaration means UTF-8). False when the encoding is unknown or the text is not well formed.
bool loadXml(std::string_view bytes, pugi::xml_document& doc);
// The same for a file, read as its origin says; false when it cannot be read.
bool loadXmlFile(const std::string& path, FileOrigin origin, pugi::xml_document& doc);

// The encoding named in the XML declaration at the start of the text, "" when none.
std::string declaredEncoding(std::string_view bytes);

}  // namespace platform
