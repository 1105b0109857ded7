#pragma once
// Texts in the current language: the UI label table (copied at start-up) and
// the string table (read from the table registry), by row number.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/MonoSingleton.h"
#include "platform/core/Object.h"

namespace Framework::UI {

class LocalizationMgr : public MonoSingleton<LocalizationMgr> {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.LocalizationMgr";
    static constexpr int kLanguageCount = 10;

    bool Initialize(const Ref<Transform>& refParent);
    void Terminate() { ReleaseComponent(); }

    void InitUiLocalizedTable();
    // The label text of row nIDX; empty (silently) when the row is missing.
    std::string GetString(uint32_t nIDX) const;
    // The string-table text of row nIDX; empty with an error line when missing.
    std::string GetStringByStringTable(uint32_t nIDX) const;
    // The same without the error line: empty when the row is missing (for
    // texts that have a built-in fallback).
    std::string FindStringByStringTable(uint32_t nIDX) const;

    // Every backslash followed by n becomes a line break.
    static std::string ApplyLineBreaks(std::string text);
    // The language index lookups use now (GameMgr's, English without it).
    static int CurrentLanguage();

    size_t UiLocalizedCount() const { return _dicUiLocalized.size(); }

private:
    std::unordered_map<uint32_t, std::array<std::string, kLanguageCount>> _dicUiLocalized;
};

// On a template label: shows UI label row _tableIDX when the label is built
// (0 keeps the template's own text).
class UILocalize : public platform::Component {
public:
    void SetTableIDX(uint32_t idx) { _tableIDX = idx; }
    // Sets the label's text from the row; nothing without a label or row 0.
    void Apply();
    void OnCreate() override { Apply(); }

private:
    uint32_t _tableIDX = 0;
};

// Registers the template readers UILocalize, ButtonTween and Spin.
void RegisterUIFrameworkReaders();

}  // namespace Framework::UI
