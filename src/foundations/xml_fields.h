// Attributes of the program's XML files (the goods catalogue, the match configuration): a
// missing attribute or a number that does not fit its field is a format error of the file.
#pragma once

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/xml.h"

namespace foundations {

struct XmlFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The attribute's text; throws XmlFormatError when the node has no such attribute.
const char* xmlAttribute(const pugi::xml_node& node, const char* name);

// `v` as a T; throws XmlFormatError when it is not finite or outside T's range.
template <class T>
T xmlFit(double v, const pugi::xml_node& node, const char* name) {
    if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<T>::min()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
        throw XmlFormatError(std::string(node.name()) + " " + name + " does not fit");
    return static_cast<T>(v);
}

}  // namespace foundations
