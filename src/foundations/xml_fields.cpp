/*
 * Reads a required attribute of a node and throws XmlFormatError naming the node and attribute
 * when it is absent.
 */
#include "foundations/xml_fields.h"

namespace foundations {

const char* xmlAttribute(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        throw XmlFormatError(std::string(node.name()) + " has no " + name);
    return a.value();
}

}  // namespace foundations
