/*
 * Cuts a path down to its bare file name. Only the last extension goes: "a/b.tar.gz" gives
 * "b.tar", and ".png" gives an empty string.
 */
#include "app/CommonData.h"

namespace Framework {

std::string CommonFunction::_SplitFileName(const std::string& strFilePath) {
    size_t slash = strFilePath.rfind('/');
    std::string name = slash == std::string::npos ? strFilePath : strFilePath.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

}  // namespace Framework
