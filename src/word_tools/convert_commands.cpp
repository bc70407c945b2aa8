#include "word_tools/convert_commands.h"

#include "base/failure.h"
#include "word/hosted_word.h"
#include "word_tools/converter_choices.h"

namespace kv::wordtools {

Text wordPresenceRefusal() {
    TestWordBinding();
    if (!UseFreshWord())
        return earlyBoundDocumentCount() == 0
                   ? u"You have not started MS Word yet (OR) You have not opened any MS Word document yet."
                   : u"";
    word::LateBoundObject app;
    if (!skipOnFailure([&] { app = word::GetRunningWordObject(); }))
        return u"You have not started MS Word yet. Or, you have not opened any MS Word document yet.";
    if (app.Get(u"Documents").GetNumber(u"Count") == 0)
        return u"You have not opened any MS Word document yet. Or, you have not started MS Word yet.";
    return {};
}

long earlyBoundDocumentCount() {
    return word::WordGlobal().Application()->Documents()->Count();
}

Text convertFailureAdvice() {
    // The program's own document window is the only Word there is: a Word process runs while it is open.
    if (word::runningWord() == nullptr)
        return u"It seems like you have not started MS Word yet OR opened any document in it yet. So, please "
               u"check "
               u"and start MS Word and/or open any MS Word document, for the conversion process to be "
               u"effected.";
    return u"Korvel++ detects a 'situation' wherein you need to close and restart it, for the conversion "
           u"process to "
           u"take place.\r\n\r\nThe aforesaid situation usually arises when you 'close MS Word (OR) close "
           u"and "
           u"restart MS Word', when Korvel++ is running.";
}

} // namespace kv::wordtools
