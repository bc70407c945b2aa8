/*
 * Builds small OOXML word-processing packages in memory for the tests, plus helpers to inspect
 * them. documentXml, fixtureStyles and fixtureTheme return part XML as strings. fixturePackage
 * wraps those parts with the content-types and relationship parts into a DocxPackage, which
 * fixtureBytes serializes and docxWithBody fills with the default styles and theme. canonicalXml
 * reduces XML to a string in which attribute order no longer matters. failureOf turns a thrown
 * FailureError into its number, and TempDir owns a folder made by mkdtemp and removes it on
 * destruction.
 */
#include "word/docx/docx_fixture.h"

#include "base/failure.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kv::word::test {

// Declares the w, r and wp prefixes so that bodies using r:id on hyperlinks or wp:inline in
// drawings parse. The body always goes before the fixed w:sectPr.
std::string documentXml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"" +
           WordNs +
           "\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
           "<w:body>" +
           body + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
}

// Defaults take the theme's minor fonts and en-GB. Heading1 inherits Normal and adds major fonts,
// bold and a colour. Strong sets both bold and complex-script bold. The font tests rely on these
// exact values.
std::string fixtureStyles() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:styles xmlns:w=\"" +
           WordNs +
           "\">"
           "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" "
           "w:hAnsiTheme=\"minorHAnsi\" "
           "w:cstheme=\"minorBidi\"/><w:lang w:val=\"en-GB\" "
           "w:bidi=\"ta-IN\"/></w:rPr></w:rPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
           "w:val=\"Normal\"/></w:style>"
           "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"Normal\"/>"
           "<w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\" w:hAnsiTheme=\"majorHAnsi\"/><w:b/>"
           "<w:color w:val=\"2F5496\"/></w:rPr></w:style>"
           "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:b/><w:bCs/></w:rPr></w:style>"
           "</w:styles>";
}

// Only the font scheme is present: Latin and complex-script faces for major and minor, with empty
// East Asian faces.
std::string fixtureTheme() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\">"
           "<a:themeElements><a:fontScheme name=\"Office\">"
           "<a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/><a:cs "
           "typeface=\"Vijaya\"/></a:majorFont>"
           "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs "
           "typeface=\"Latha\"/></a:minorFont>"
           "</a:fontScheme></a:themeElements></a:theme>";
}

// Parts are added in a fixed order, and the round-trip test compares entries by index.
DocxPackage fixturePackage(const FixtureParts& parts) {
    std::string types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" "
                        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    std::string rootRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    std::string docRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // A relationship is written only when its part is, so the package never points at a styles or
    // theme part it lacks.
    if (!parts.styles.empty())
        docRels += "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "relationships/styles\" Target=\"styles.xml\"/>";
    if (!parts.theme.empty())
        docRels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "relationships/theme\" Target=\"theme/theme1.xml\"/>";
    // This external relationship is always present; the tests' w:hyperlink elements refer to rId9.
    docRels += "<Relationship Id=\"rId9\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "hyperlink\" Target=\"https://example.invalid/\" TargetMode=\"External\"/></Relationships>";
    DocxPackage p;
    p.add({"[Content_Types].xml", types, false, 0});
    p.add({"_rels/.rels", rootRels, false, 0});
    p.add({"word/document.xml", parts.document, false, 0});
    p.add({"word/_rels/document.xml.rels", docRels, false, 0});
    if (!parts.styles.empty()) p.add({"word/styles.xml", parts.styles, false, 0});
    if (!parts.theme.empty()) p.add({"word/theme/theme1.xml", parts.theme, false, 0});
    // The extra part is the only entry added with the third field set to true.
    if (!parts.extraName.empty()) p.add({parts.extraName, parts.extraData, true, 0});
    return p;
}

std::string fixtureBytes(const FixtureParts& parts) {
    return fixturePackage(parts).toBytes();
}

// The two trailing empty members leave extraName empty, so no extra part is added.
std::string docxWithBody(const std::string& body) {
    return fixtureBytes({documentXml(body), fixtureStyles(), fixtureTheme(), {}, {}});
}

// With empty props, w:rPr is left out entirely. xml:space="preserve" keeps space-only or
// space-edged text. text is inserted as raw XML, so callers must pass text that is already
// escaped.
std::string run(const std::string& text, const std::string& props) {
    return "<w:r>" + (props.empty() ? std::string() : "<w:rPr>" + props + "</w:rPr>") +
           "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Only FailureError is caught; any other exception propagates to the caller. A normal return gives
// 0.
long failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FailureError& e) {
        return e.failure().number;
    }
    return 0;
}

TempDir::TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the string's mutable buffer is
    // passed; on failure it returns null and the constructor throws.
    std::string pattern = (std::filesystem::temp_directory_path() / "kavirel-word-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind silently.
    std::filesystem::remove_all(path_, ec);
}

namespace {
// Text and CDATA nodes both become T(value), so they compare equal. Comments, processing
// instructions and other node types write nothing. Elements keep their prefixed name and close
// with an anonymous "</>". For example, <a y="1" x="2">hi</a> becomes "<a x=2 y=1>T(hi)</>".
void canonical(pugi::xml_node n, std::string& out) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
        out += "T(" + std::string(n.value()) + ")";
        return;
    }
    if (n.type() != pugi::node_element) return;
    out += "<" + std::string(n.name());
    std::vector<std::string> attrs;
    for (pugi::xml_attribute a : n.attributes())
        attrs.push_back(std::string(a.name()) + "=" + a.value());
    // Sorting the "name=value" strings makes attribute order irrelevant to the comparison.
    std::sort(attrs.begin(), attrs.end());
    for (const auto& a : attrs)
        out += " " + a;
    out += ">";
    for (pugi::xml_node c : n.children())
        canonical(c, out);
    out += "</>";
}
} // namespace

std::string canonicalXml(const std::string& xml) {
    pugi::xml_document doc;
    // parse_ws_pcdata keeps whitespace-only text nodes, so a dropped space inside a w:t shows up
    // as a difference.
    doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    std::string out;
    // Only the root element is walked, so the XML declaration takes no part in the comparison.
    canonical(doc.document_element(), out);
    return out;
}

} // namespace kv::word::test
