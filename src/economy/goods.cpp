#include "economy/goods.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>

#include "app/client.h"
#include "platform/files.h"
#include "platform/xml.h"

namespace economy {

void InitGoodsPicPaths(app::Client& client) {
    auto& e = client.economy;
    const std::string& base = client.table.g_BaseDir;
    e.g_GoodsPicDir = platform::joinPath(base, "res");
    struct stat st {};
    if (::stat(e.g_GoodsPicDir.c_str(), &st) != 0) {
        if (::mkdir(e.g_GoodsPicDir.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("the goods picture folder cannot be created");
    } else if (!S_ISDIR(st.st_mode)) {
        throw std::runtime_error("the goods picture folder is not a folder");
    }
    e.g_ItemInfoPath =
        platform::joinPath(base, "site" + std::to_string(client.table.g_SiteNo) + "/iteminfo.xml");
}

bool GetAllGoods(app::Client& client) {
    pugi::xml_document doc;
    if (!platform::loadXmlFile(client.economy.g_ItemInfoPath, doc))
        return false;
    return static_cast<bool>(doc.document_element());
}

}  // namespace economy
