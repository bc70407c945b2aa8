// Parsing one XML part of a package, and writing its text and tags as the XML library writes
// them. A part is outside input: it must be well formed to the letter (its bytes valid in its
// encoding, every character and character reference an XML character), since the model writes
// back what it read and other readers refuse less.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace kv::word {

// The encoding of a part, told as XML tells it: a byte-order mark, the first bytes of "<?xml" in
// UTF-16 or UTF-32, or the declaration's encoding (ISO-8859-1); otherwise UTF-8.
pugi::xml_encoding partEncoding(std::string_view bytes);

// Makes the XML library's allocations throw std::bad_alloc when memory runs out, as every other
// allocation of the model does: by default it answers an empty node, or a copy or a name cut short,
// which an edit would take for what it asked for. Called before a document's first XML is made.
void xmlAllocationsThrow();

// Parses a part of outside input: keeps whitespace-only text, expands no entity, and refuses a
// document type declaration, bytes not valid in the part's encoding and characters XML does not
// have (raw or as references such as &#0;). Throws a Word failure (FileNotOpened) naming the
// part and the byte offset.
//
// textInElements: text that comes first in an element is held as the element's value instead of
// in a text node of its own (the XML library's parse_embed_pcdata), a node less for every w:t
// of a main part: the library writes the element as it was, but whoever writes an element's
// start tag and then its children must write its value between them (and whoever puts a child
// in front of the others, take the value out into a text node first: elementTextToNode).
void parseXmlPart(pugi::xml_document& doc, const std::string& bytes, const std::string& partName,
                  bool textInElements = false);
// parseXmlPart in bytes themselves (no copy of them is made): the tree's names and texts point
// into them, so they stay as long as the tree, and no longer hold the part as it was read.
void parseXmlPartInPlace(pugi::xml_document& doc, std::string& bytes, const std::string& partName,
                         bool textInElements);

// Makes the text an element holds as its value (textInElements) a text node in front of its
// children, so that a child can be put before it.
void elementTextToNode(pugi::xml_node element);

// Makes the declaration of doc (if it names an encoding) say UTF-8, which is how the model
// writes every part back.
void declareUtf8(pugi::xml_document& doc);

// Writes text as the XML library writes it in text (attribute false) or in an attribute value
// in double quotes: &, < and > (in text) or & < " (in a value) as entities, control characters as
// character references ("&#09;"; tabs and line ends stay raw in text).
void writeEscaped(pugi::xml_writer& out, std::string_view text, bool attribute);
// Writes the start tag of element, "<name a="v">".
void writeStartTag(pugi::xml_writer& out, pugi::xml_node element, std::string_view extra = {});

} // namespace kv::word
