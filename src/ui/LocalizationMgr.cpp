/*
 * Serves texts by row number in the current language from two sources. UI label rows are copied
 * into a map by InitUiLocalizedTable, so they need the tables loaded before Initialize runs;
 * string-table rows are looked up in the registry on each call. The language is resolved at each
 * lookup, but a label keeps the text it was given until Apply runs again.
 */
#include "ui/LocalizationMgr.h"

#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/resources/Template.h"
#include "platform/ui/Label.h"
#include "table/DataTableMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;

bool LocalizationMgr::Initialize(const Ref<Transform>& refParent) {
    if (!ValidateComponent(refParent)) return false;
    SetHideFlags(platform::HideNone);
    InitUiLocalizedTable();
    return true;
}

void LocalizationMgr::InitUiLocalizedTable() {
    if (!Table::DataTableMgr::HasInstance()) return;
    const auto* table = Table::DataTableMgr::Instance().FindEx<Table::BaseUiLocalizedTable>();
    if (!table) return;
    for (const auto& entry : *table) {
        std::array<std::string, kLanguageCount> texts;
        for (int lang = 0; lang < kLanguageCount; ++lang) texts[lang] = entry.row->Text(static_cast<uint32_t>(lang));
        // The first row with a given index wins, and a repeated call adds only rows not yet in the
        // map; it doesn't refresh texts already copied.
        _dicUiLocalized.try_emplace(entry.row->getidx(), std::move(texts));
    }
}

int LocalizationMgr::CurrentLanguage() {
    if (!GameMgr::Exists()) return DEFINE::LANG_ENG;
    int lang = static_cast<int>(GameMgr::Instance().Language());
    // A language outside 0 to 9 falls back to English, which keeps the array index in GetString
    // within bounds.
    return lang >= 0 && lang < kLanguageCount ? lang : DEFINE::LANG_ENG;
}

std::string LocalizationMgr::GetString(uint32_t nIDX) const {
    auto it = _dicUiLocalized.find(nIDX);
    if (it == _dicUiLocalized.end()) return {};
    return it->second[CurrentLanguage()];
}

namespace {
// A missing registry, table or row all give null; the two callers differ only in whether they log
// it.
const Table::StringTable* StringRow(uint32_t nIDX) {
    if (!Table::DataTableMgr::HasInstance()) return nullptr;
    const auto* table = Table::DataTableMgr::Instance().FindEx<Table::BaseStringTable>();
    return table ? table->Find(nIDX) : nullptr;
}
}  // namespace

std::string LocalizationMgr::GetStringByStringTable(uint32_t nIDX) const {
    const Table::StringTable* row = StringRow(nIDX);
    if (!row) {
        Log::Error("String Table Not Exist!!! INDEX : " + std::to_string(nIDX));
        return {};
    }
    return row->Text(static_cast<uint32_t>(CurrentLanguage()));
}

std::string LocalizationMgr::FindStringByStringTable(uint32_t nIDX) const {
    const Table::StringTable* row = StringRow(nIDX);
    return row ? row->Text(static_cast<uint32_t>(CurrentLanguage())) : std::string();
}

std::string LocalizationMgr::ApplyLineBreaks(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The two characters backslash and n shrink to one line break, and the extra ++i skips the
        // n. A backslash at the very end, or before another character, is copied as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void UILocalize::Apply() {
    if (_tableIDX == 0) return;
    Ref<platform::Label> label = object().GetComponent<platform::Label>();
    if (!label || !LocalizationMgr::Exists()) return;
    label->SetText(LocalizationMgr::ApplyLineBreaks(LocalizationMgr::Instance().GetString(_tableIDX)));
}

namespace {
// Registers the readers during static initialization; the comma expression only supplies a value
// for the constant. The done flag in the function makes a further call do nothing.
const bool kReadersRegistered = (RegisterUIFrameworkReaders(), true);
}  // namespace

}  // namespace Framework::UI
