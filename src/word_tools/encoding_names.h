// The converter's encodings as the command-line tools name them: a name given matches without
// regard to case, and one that matches none is answered with the names there are.
#pragma once

#include "word_tools/converter_data.h"

namespace kv::wordtools {

// The index of the encoding named `name`: the one named exactly so, else the first whose name
// differs only in the case of its letters; -1 when none is.
int encodingIndexNamed(const ConverterData& data, TextView name);

// The encodings' names from index `first` on, as "TSCII 1.7, TAM, Bamini" (a name with a space
// in it stays as it is: the list is read by a person).
Text encodingNames(const ConverterData& data, int first);

} // namespace kv::wordtools
