// Small .docx packages built in the tests: a body, and styles and a theme when a test needs them.
#pragma once

#include "word/docx/docx_package.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kv::word::test {

inline const std::string WordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// document.xml around body (the inside of w:body).
std::string documentXml(const std::string& body);

struct FixtureParts {
    std::string document;
    std::string styles;               // empty: the package has no styles part
    std::string theme;                // empty: no theme part
    std::string extraName, extraData; // one more part, untouched by the model (a header, an image)
};

DocxPackage fixturePackage(const FixtureParts& parts);
std::string fixtureBytes(const FixtureParts& parts);
// A package whose body is body, with the default styles and theme of fixtureStyles()/fixtureTheme().
std::string docxWithBody(const std::string& body);

std::string fixtureStyles(); // Normal in the theme's minor fonts, a bold character style "Strong"
std::string fixtureTheme();  // minor fonts Calibri / Latha, major Cambria

// A run of text: <w:r><w:rPr>props</w:rPr><w:t xml:space="preserve">text</w:t></w:r>.
std::string run(const std::string& text, const std::string& props = "");

// Canonical text of an XML document: elements, attributes sorted, text; for equivalence.
std::string canonicalXml(const std::string& xml);

// The number of the failure f throws (0 when it throws none).
long failureOf(const std::function<void()>& f);

// A temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

} // namespace kv::word::test
