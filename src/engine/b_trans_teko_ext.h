// bTransTekoExt, the transliteration engine module: the engine object with its language frame and
// letter tables, the word state with its emitters, the Tamil schemes and the key entry, and the
// program's one engine with the module's routine names. One include for the module's callers
// (typing start-up, the dispatcher, the tool windows).
#pragma once

#include "engine/engine_settings.h"
#include "engine/key_edits.h"
#include "engine/key_entry.h"
#include "engine/legacy_font_data.h"
#include "engine/legacy_font_scheme.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/tamil_scheme.h"
#include "engine/the_engine.h"
#include "engine/transliteration_engine.h"
#include "engine/xmods_scheme.h"
#include "engine/xmods_tables.h"
