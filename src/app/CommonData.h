#pragma once
// Shared helpers of the application frame: the one text builder the UI
// manager composes paths and class names in, and the file-name helper.
#include <string>

#include "app/Singleton.h"

namespace Framework {

class CommonData : public Singleton<CommonData> {
public:
    static constexpr const char* kFullTypeName = "Framework.CommonData";
    bool Initialize() { return true; }
    void Terminate() { ReleaseComponent(); }
    void TextClear() { m_sbText.clear(); }

    std::string m_sbText;
};

class CommonFunction : public Singleton<CommonFunction> {
public:
    static constexpr const char* kFullTypeName = "Framework.CommonFunction";
    // The file name without folders and without extension: "Item/axe.png"
    // gives "axe"; a point that stands only in a folder part is kept.
    static std::string _SplitFileName(const std::string& strFilePath);
};

}  // namespace Framework
