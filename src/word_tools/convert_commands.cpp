/*
 * Runs the converter's Convert and CQ commands against the open Word document. ConvertDocument
 * records the binding probe, checks that Word has a document, asks for a backup and gets a plan
 * from planConvert. It then loads the plan's table and hands it to convertWithTable, which picks
 * the direction and returns the end the view recorded. ConvertQuotes turns the two quote
 * drop-downs into a one-rule table, or explains why it cannot. A throw inside ConvertDocument ends
 * in convertFailureAdvice, while ConvertQuotes reports under "CQ1".
 */
#include "word_tools/convert_commands.h"

#include "base/failure.h"
#include "platform/message_box.h"
#include "word/hosted_word.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/word_conversions.h"

namespace kv::wordtools {

// The two titles the converter's boxes carry.
constexpr char16_t Title[] = u"Korvel++";
constexpr char16_t ConverterTitle[] = u"Kavirel Converter";

using platform::MsgButtons;
using platform::MsgResult;

void ConvertDocument(const ConverterChoices& choices, ConverterView& view, bool& useFreshWord) {
    // A copy, so the probe's answer can ride in the choices without touching the caller's; the
    // incoming choices' useFreshWord is never read.
    ConverterChoices probed = choices;
    // Set before the try block, so the caller's flag holds this probe's answer even when a later
    // step refuses, returns or throws.
    probed.useFreshWord = useFreshWord = TestWordBinding();
    try {
        // An empty refusal means Word has a document; otherwise the text is shown and nothing is
        // converted.
        if (const Text refusal = wordPresenceRefusal(probed.useFreshWord); !refusal.empty()) {
            platform::showMessageBox(refusal, ConverterTitle);
            return;
        }
        // Only Yes goes on; No, Cancel or closing the box leaves the document untouched.
        if (platform::showMessageBox(
                u"Kindly PLEASE ENSURE that you have taken a BACKUP of this document before "
                u"proceeding further.\r\n\r\nProceed further now with the conversion process?",
                Title, MsgButtons::YesNoCancel) != MsgResult::Yes)
            return;
        const ConvertPlan plan = planConvert(probed);
        if (!plan.refusal.empty()) {
            // The refusal beginning "First" (NonUnicode to another NonUnicode) carries the
            // converter's title, the other refusals the program's.
            platform::showMessageBox(plan.refusal,
                                     plan.refusal.starts_with(u"First") ? ConverterTitle : Title);
            return;
        }
        // The table text is filled by resource id and passed on by reference to the conversion.
        Text table;
        LoadConversionTable(plan.tableId, ConversionTableType, table);
        convertWithTable(plan, table, probed, view);
    } catch (...) {
        // No report: advice that depends on whether Word runs.
        platform::showMessageBox(convertFailureAdvice(), ConverterTitle);
    }
}

ConversionEnd convertWithTable(const ConvertPlan& plan, Text& table, const ConverterChoices& choices,
                               ConverterView& view) {
    // Reset so that a conversion that records no end of its own reports NotRun, not the previous
    // run's end.
    view.setEnd(ConversionEnd::NotRun);
    // The plan's direction alone picks the routine; both read the same table, choices and view.
    if (plan.towardUnicode)
        NonUni2Uni(table, choices, view);
    else
        Uni2NonUni(table, choices, view);
    return view.end();
}

void ConvertQuotes(const ConverterChoices& choices, ConverterView& view) {
    reportOnFailure(u"CQ1", [&] {
        // Checked first; when the early-bound Word cannot be reached this throws, and
        // reportOnFailure handles it under "CQ1".
        if (earlyBoundDocumentCount() == 0) {
            platform::showMessageBox(u"You have not opened any document yet.", ConverterTitle);
        } else if (!quotesApply(choices.fromIndex, choices.toIndex)) {
            platform::showMessageBox(
                u"To be used only when you wish to convert the existing quotes in your document to "
                u"NonUnicode quotes, according to your own choice, ideally after effecting any 'Unicode "
                u"to NonUnicode' conversion.",
                ConverterTitle);
        } else if (choices.toQuoteEntries > 0) {
            // A single "from to" pair separated by one space, run through the same routine as a
            // full Unicode-to-NonUnicode table.
            Text rule = choices.fromQuote + u" " + choices.toQuote;
            Uni2NonUni(rule, choices, view);
        } else if (choices.nonUniFonts.empty()) {
            platform::showMessageBox(u"The NonUnicode font you have selected does not exist in your system.",
                                     ConverterTitle);
        } else {
            platform::showMessageBox(
                u"The NonUnicode font you have selected above does not have any quote characters in it.",
                ConverterTitle);
        }
    });
}

bool plainTextOptionAccepted() {
    return platform::showMessageBox(
               u"PLEASE NOTE THE FOLLOWING WELL:\r\n\r\nIf you choose this option, then it would be "
               u"considered to clearly mean that the text you are trying to convert has no formatting, "
               u"whatsoever (Bold, Italic, Underline, Colors, Tables, Alignments, etc., etc., etc.). "
               u"\r\n\r\nIn other words, if you choose to do conversion with this option ON, then any "
               u"formatting your text contained earlier (before conversion) will 'NOT' be present after "
               u"conversion.\r\n\r\nIs it OKAY for you to proceed further selecting this option?",
               ConverterTitle, MsgButtons::YesNo, platform::MsgIcon::None, 2) == MsgResult::Yes;
}

Text wordPresenceRefusal(bool useFreshWord) {
    // The early-bound path only looks at the document count; empty text means at least one
    // document is open.
    if (!useFreshWord)
        return earlyBoundDocumentCount() == 0
                   ? u"You have not started MS Word yet (OR) You have not opened any MS Word document yet."
                   : u"";
    word::LateBoundObject app;
    // When fetching the running Word fails, skipOnFailure returns false and the refusal is
    // returned instead of the failure.
    if (!skipOnFailure([&] { app = word::GetRunningWordObject(); }))
        return u"You have not started MS Word yet. Or, you have not opened any MS Word document yet.";
    // Documents.Count is read through the late-bound handle; zero gets the refusal with its
    // clauses in the other order.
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
    // Reached when a Word process runs, so the failure is put down to Word having been closed or
    // restarted under the program.
    return u"Korvel++ detects a 'situation' wherein you need to close and restart it, for the conversion "
           u"process to "
           u"take place.\r\n\r\nThe aforesaid situation usually arises when you 'close MS Word (OR) close "
           u"and "
           u"restart MS Word', when Korvel++ is running.";
}

} // namespace kv::wordtools
