// A .docx of the body given (w:p elements) and nothing else a document needs: the benchmarks'
// documents, written in memory.
#pragma once

#include "word/docx/docx_package.h"

#include <string>

namespace kv::bench {

inline std::string docxOfBody(const std::string& body) {
    word::DocxPackage package;
    package.add({"[Content_Types].xml",
                 "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>", false,
                 0});
    package.add(
        {"word/document.xml",
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
             body + "</w:body></w:document>",
         false, 0});
    return package.toBytes();
}

} // namespace kv::bench
