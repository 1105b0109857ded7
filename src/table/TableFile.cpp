/*
 * Turns one table file into a parsed document with readers over its root, column section and data
 * section. LoadXml goes from text to document to nodes and returns false at the first step that
 * fails. Nodes and readers point into _document, so they are usable only while it holds the same
 * parse.
 */
#include "table/TableFile.h"

#include <string_view>

#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"

namespace Framework::Table {

bool TableFile::LoadXml(const std::string& strFileName) {
    _document.reset();
    std::optional<std::string> text = platform::ResourceStore::Main().ReadText("Table/" + strFileName, kMaxFileBytes);
    // No text although the name resolves is logged as a failed load, to keep it apart from a
    // missing file.
    if (!text && platform::ResourceStore::Main().Resolve("Table/" + strFileName, {".xml", ".txt", ".json"})) {
        platform::Log::Error("Xml File Load Fail - " + strFileName + ".xml");
        return false;
    }
    if (text && text->empty()) {
        platform::Log::Error("Xml File Load Fail - " + strFileName + ".xml");
        return false;
    }
    if (!text) {
        platform::Log::Error("Xml File Not Found - " + strFileName + ".xml");
        return false;
    }
    // load_buffer copies the bytes, so the nodes do not depend on text afterwards.
    pugi::xml_parse_result parsed = _document.load_buffer(text->data(), text->size());
    if (!parsed) {
        platform::Log::Error("Xml Parse Error - " + strFileName + ".xml : " + parsed.description() +
                             " at offset " + std::to_string(parsed.offset));
        return false;
    }
    platform::Log::Info("Table Load : " + strFileName);

    _mainElement = _document.document_element();
    if (!_mainElement) return false;
    for (pugi::xml_node child = _mainElement.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view name = child.name();
        if (name == "file") {
            _fileName = InnerText(child);
        } else if (name == "colums") {
            _columNode = child;
            // Replaces any earlier reader, so the last section of a repeated name wins.
            _columTable.emplace(child);
        } else if (name == "data") {
            _dataNode = child;
            _dataTable.emplace(child);
        }
    }
    // Fails for a root without children. A missing data section passes here, and the caller has to
    // check for it.
    if (SetMetaData()) return true;
    UnloadXml();
    return false;
}

bool TableFile::SetMetaData() {
    if (!_mainElement) return false;
    _mainTable.emplace();
    return _mainTable->Init(_mainElement);
}

void TableFile::UnloadXml() {
    _mainTable.reset();
    _dataTable.reset();
    _columTable.reset();
    _dataNode = {};
    _columNode = {};
}

}  // namespace Framework::Table
