#include "word_tools/encoding_names.h"

#include <algorithm>

namespace kv::wordtools {

int encodingIndexNamed(const ConverterData& data, TextView name) {
    if (const int exact = data.encodingIndexOf(name); exact >= 0) return exact;
    for (std::size_t i = 0; i < data.encodings.size(); ++i)
        if (equalsIgnoreCase(data.encodings[i], name)) return int(i);
    return -1;
}

Text encodingNames(const ConverterData& data, int first) {
    Text names;
    for (std::size_t i = std::size_t(std::max(first, 0)); i < data.encodings.size(); ++i)
        names += (names.empty() ? u"" : u", ") + data.encodings[i];
    return names;
}

} // namespace kv::wordtools
