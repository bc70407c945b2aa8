// The program's engine and typing state, replaced for a test by fresh ones set for the built-in
// Tamil scheme: the routines and windows under test drive these.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"
#include "engine/fixed_engine_settings.h"
#include "engine/the_engine.h"
#include "typing/typing_state.h"

namespace kv::test {

class FreshTamilEngine {
  public:
    FreshTamilEngine() {
        engine.options.setEngineSettings(&settings);
        engine.InitTransliterator();
        engine.options.lfkChanged(engine::BuiltInTamilLfk);
        engine.SetTypingLanguage(0);
    }
    // A word typed key by key into an empty buffer: through global typing's entry, or through the
    // tool windows' one, which keeps digits and full stops in the word.
    Text typed(TextView keys) { return word(keys, false); }
    Text typedDirect(TextView keys) { return word(keys, true); }

    typing::TypingState state;
    ScopedService<typing::TypingState> installedState{typing::setTypingState, &state};
    engine::FixedEngineSettings settings;
    engine::TransliterationEngine engine;
    ScopedService<engine::TransliterationEngine> installedEngine{engine::setTheEngine, &engine};

  private:
    Text word(TextView keys, bool direct) {
        engine.ResetPhoneticBuffer();
        for (char16_t c : keys)
            (void)(direct ? engine.ProcessPhoneticKeyDirect(c) : engine.ProcessPhoneticKey(c));
        Text w = engine.GetPhoneticBuffer();
        engine.ResetPhoneticBuffer();
        return w;
    }
};

} // namespace kv::test
