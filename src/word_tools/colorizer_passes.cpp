/*
 * Colours Tamil syllables that carry a marker digit, working through the Word automation
 * interfaces. Wildcard searches built from a consonant group, a vowel-sign group and a marker
 * group find each syllable, and each match is made bold and, for markers two to four, coloured.
 * ColorizeSanskritTamil asks whether to convert the selection or the whole document, then runs a
 * Pass: first the syllable pattern, then the bare consonant-plus-marker pattern. When
 * requirement() is 1 it hands over to ColorizeExtended1, which runs a second Pass whose patterns
 * also take the extended characters from the settings. A finished run clears the undo list and
 * turns screen updating back on, and a failure is reported and then cleaned up in the same way.
 */
#include "word_tools/colorizer_passes.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "word/hosted_word.h"
#include "word_tools/colorizer_settings.h"
#include "word_tools/converter_choices.h"

#include <cmath>

namespace kv::wordtools {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using word::RangePtr;
using word::WordGlobal;
using word::WordRange;

namespace {

constexpr char16_t Ca = 0x0B9A; // ச
constexpr char16_t Ja = 0x0B9C; // ஜ

constexpr char16_t ConsonantGroup[] = u"[\u0B95\u0B9A\u0B9F\u0BA4\u0BAA\u0B9C]{1}";
constexpr char16_t VowelSignGroup[] = u"[\u0BBE-\u0BCD]{1}";
constexpr char16_t MarkerGroup[] = u"[\u2081-\u2084\u00B9\u00B2\u00B3\u2074"
                                   u"1-4]{1}";

constexpr char16_t Started[] = u"Processing started..... Please wait.....";
constexpr char16_t ExtendedPrefix[] = u"Extended Conversion 1: ";

// A bracket group of the given characters taking one or more of them, so "ab" gives "[ab]{1,}"; it
// sits between the vowel sign or consonant and the marker in the extended patterns.
Text extendedGroup(TextView characters) {
    return u"[" + Text(characters) + u"]{1,}";
}

Text completion(long seconds) {
    return u"100% completed. Time taken = " + numberText(seconds) + u" seconds";
}

// A run that coloured nothing says so rather than "100% completed".
constexpr char16_t NothingFound[] = u"No syllable with a marker was found";

// The colours of a run, with the message when the settings file does not give three valid ones.
MarkerColours readColours(ColorizerView& view) {
    // The cut-short check runs before the colours are read, so a truncated settings file gets the
    // default colours and has its name said, without the format message below.
    const bool cutShort = noteColorizerSettingCutShort(view.baseFolder(), ColorizerKey::Color);
    sayUnreadableFiles(); // a file cut short, or damaged (named by its reader)
    if (cutShort) return defaultMarkerColours();
    Text t2, t3, t4;
    if (ReadColorSettings(view.baseFolder(), t2, t3, t4)) return coloursOfTriples(t2, t3, t4);
    platform::showMessageBox(
        u"Color settings not in correct format in 'Settings' file. Hence, will use default "
        u"color settings.",
        AppTitle, MsgButtons::Ok, MsgIcon::None);
    return defaultMarkerColours();
}

// A marker standing right after the selection belongs to the searched range.
void takeFollowingMarker(WordRange& selection) {
    // end is a character offset into the whole story's text; the selection grows by one only when
    // that offset is inside the text and the character there is a marker, so a selection stopping
    // just before a marker can still match syllable plus marker.
    const Text all = WordGlobal().ActiveDocument()->Range()->Text();
    const long end = selection.End();
    if (end >= 0 && std::size_t(end) < all.size() && markerDigit(all[std::size_t(end)]))
        selection.SetEnd(end + 1);
}

void applySearchSettings(WordRange& range, TextView pattern) {
    word::WordFind& find = range.Find();
    // Font criteria are cleared on both the find and its replacement so that none left from an
    // earlier search narrows this one; wildcards are needed for the bracket groups, and wdFindStop
    // ends the search at the range's end instead of wrapping.
    find.ClearFormatting();
    find.Replacement().ClearFormatting();
    find.SetForward(true);
    find.SetWrap(word::wdFindStop);
    find.SetMatchWildcards(true);
    find.SetText(pattern);
}

// One pass (the run's or the extended one) over the document or the selection, in two halves.
class Pass {
  public:
    // patterns_[0] is searched in the first half and patterns_[1] in the second.
    Pass(ColorizerView& view, bool extended, MarkerColours colours, Text first, Text second)
        : view_(view), extended_(extended),
          colours_(colours), patterns_{std::move(first), std::move(second)} {}

    // The whole document, with screen updating off.
    void overDocument() {
        WordGlobal().Application()->SetScreenUpdating(false);
        threshold_ = 5;
        RangePtr range = WordGlobal().ActiveDocument()->Range();
        // The length is taken once, before any match is handled; removed markers shrink the text,
        // but progress still counts against this first length.
        const long length = long(range->Text().size());
        applySearchSettings(*range, patterns_[0]);
        start_ = conversionSeconds();
        status(Started);
        for (int half = 0; half < 2; ++half) {
            if (half == 1) {
                halfway();
                // From the document's start to its end: the range was collapsed after the first
                // half, and starting it at 0 alone would leave what follows the last match unsearched.
                range->SetStart(0);
                range->SetEnd(WordGlobal().ActiveDocument()->Range()->End());
                applySearchSettings(*range, patterns_[1]);
            }
            // Each successful Execute turns the range into the match; collapsing it to its end
            // makes the next search start after it, and its start is the offset that progress
            // reports.
            while (range->Find().Execute()) {
                handle(*range);
                range->Collapse(word::wdCollapseEnd);
                progress(range->Start(), length, half == 1);
            }
        }
    }

    // The selection, with screen updating on.
    void overSelection(const RangePtr& selection) {
        start_ = conversionSeconds();
        if (!extended_) status(Started);
        threshold_ = 5;
        for (int half = 0; half < 2; ++half) {
            if (half == 1) halfway();
            // While markers are kept, each search starts at the end of the previous match. Without
            // markers it always restarts at the selection's start and relies on each handled match
            // losing its marker, so that the same text no longer matches.
            long resume = selection->Start();
            for (;;) {
                RangePtr search = selection->Duplicate();
                // The length is measured on each fresh duplicate, so it follows the selection as
                // removed markers shorten it.
                const long length = long(search->Text().size());
                if (!view_.withoutMarkers()) {
                    search->SetStart(resume);
                    // Once the resume point reaches the selection's end, nothing is left in this
                    // half.
                    if (search->Start() >= selection->End()) break;
                }
                applySearchSettings(*search, patterns_[half]);
                if (!search->Find().Execute()) break;
                handle(*search);
                search->Collapse(word::wdCollapseEnd);
                progress(search->Start() - selection->Start(), length, half == 1);
                if (!view_.withoutMarkers()) resume = search->Start();
            }
        }
    }

    long long started() const { return start_; }
    bool foundAny() const { return handled_ > 0; }

  private:
    void status(TextView text) {
        view_.setStatus(text);
        view_.yield();
    }

    void halfway() {
        status(extended_ ? Text(ExtendedPrefix) + u"50%" : Text(u"50%"));
        // Percentages of the second half start at 50, so the next one shown is 55.
        threshold_ = 55;
    }

    void progress(long offset, long length, bool secondHalf) {
        // Each half counts for 50%: offset 300 of length 1000 gives 300/1000/2*100 = 15, or 65 in
        // the second half; an empty length gives 0.
        const double share = length > 0 ? double(offset) / double(length) / 2 * 100 : 0;
        const long percent = long(std::floor(share)) + (secondHalf ? 50 : 0);
        // Only a percentage at or above the threshold is shown, and the threshold then rises by
        // five; after a jump from 5 to 30, the next few calls are shown as well.
        if (percent < threshold_) return;
        view_.setStatus((extended_ ? Text(ExtendedPrefix) : Text()) + numberText(percent) + u"%");
        threshold_ += 5;
        view_.yield();
    }

    void handle(WordRange& match) {
        ++handled_;
        const Text text = match.Text();
        // The pattern ends with a marker, so the last character is its digit (1 to 4).
        const int n = markerDigit(text.back());
        if (extended_)
            formatEnds(match, n);
        else
            formatSyllable(match, text.front(), n);
        // Every occurrence of the marker character in the match is deleted, and the match's text
        // is set to what remains.
        if (view_.withoutMarkers()) match.SetText(replaceAll(match.Text(), Text(1, text.back()), u""));
    }

    void boldAndColour(word::WordFont& font, int n) {
        font.SetBold(true);
        // Marker 1 gives bold only; markers 2 to 4 also take the colour indexed by their digit.
        if (n >= 2) font.SetColor(colours_.of[std::size_t(n)]);
    }

    // The run's rule: by the consonant, the marker and the requirement, over the whole match.
    void formatSyllable(WordRange& match, char16_t first, int n) {
        // The consonants compared here are the ones the view's requirement treats apart: one takes
        // formatting only with marker 2 (with requirement 1 bold and colour 2, otherwise only
        // complex-script bold), the other only under requirement 1, and every other consonant
        // always.
        const bool requirement2 = view_.requirement() == 1;
        word::WordFont& font = match.Font();
        if (first == Ca) {
            if (n != 2) return;
            if (requirement2)
                boldAndColour(font, 2);
            else
                font.SetBoldBi(true);
        } else if (first == Ja) {
            if (requirement2) boldAndColour(font, n);
        } else {
            boldAndColour(font, n);
        }
    }

    // The extended pass's rule: the consonant and the marker only, whatever the consonant.
    void formatEnds(WordRange& match, int n) {
        // Only the first character (the consonant) and the last (the marker) are formatted; the
        // vowel sign and extended characters between them are left as they were.
        word::WordCharacters& chars = match.Characters();
        const long count = chars.Count();
        boldAndColour(chars.Item(1)->Font(), n);
        boldAndColour(chars.Item(count)->Font(), n);
    }

    ColorizerView& view_;
    bool extended_;
    MarkerColours colours_;
    Text patterns_[2];
    long threshold_ = 5;
    long long start_ = 0;
    long handled_ = 0;
};

// After a failure: the undo list and screen updating as a completed run leaves them, each tried
// on its own, since Word may be the reason for the failure.
void cleanUpAfterFailure() {
    skipOnFailure([] { WordGlobal().ActiveDocument()->UndoClear(); });
    skipOnFailure([] { WordGlobal().Application()->SetScreenUpdating(true); });
}

} // namespace

Text SyllablePattern() {
    // One of the listed consonants, one vowel sign and one marker; the run searches this first.
    return Text(ConsonantGroup) + VowelSignGroup + MarkerGroup;
}

Text BarePattern() {
    // A consonant followed directly by a marker, searched in the second half of a pass.
    return Text(ConsonantGroup) + MarkerGroup;
}

Text ExtendedSyllablePattern(TextView extendedCharacters) {
    return Text(ConsonantGroup) + VowelSignGroup + extendedGroup(extendedCharacters) + MarkerGroup;
}

Text ExtendedBarePattern(TextView extendedCharacters) {
    return Text(ConsonantGroup) + extendedGroup(extendedCharacters) + MarkerGroup;
}

// Each case lists three characters that stand for the same marker digit, the last of them the
// ASCII digit; 0 means not a marker, which takeFollowingMarker and handle rely on.
int markerDigit(char16_t c) {
    switch (c) {
    case 0x2081:
    case 0x00B9:
    case u'1':
        return 1;
    case 0x2082:
    case 0x00B2:
    case u'2':
        return 2;
    case 0x2083:
    case 0x00B3:
    case u'3':
        return 3;
    case 0x2084:
    case 0x2074:
    case u'4':
        return 4;
    default:
        return 0;
    }
}

// Runs at the end of every completed run; after a completed extended pass it runs twice, once
// inside ColorizeExtended1 and once here.
void EndWordBatch() {
    WordGlobal().ActiveDocument()->UndoClear();
    WordGlobal().Application()->SetScreenUpdating(true);
}

void ColorizeSanskritTamil(ColorizerView& view) {
    // The document window the user has open now, though an earlier one was closed since.
    WordGlobal().bindAfresh();
    try {
        // With no document open the user is told, and nothing is changed.
        if (WordGlobal().Application()->Documents()->Count() == 0) {
            platform::showMessageBox(u"You have not opened any document yet.", AppTitle, MsgButtons::Ok,
                                     MsgIcon::None);
            return;
        }
        const MarkerColours colours = readColours(view);
        Pass pass(view, false, colours, SyllablePattern(), BarePattern());

        RangePtr selection = WordGlobal().ActiveWindow()->Selection()->Range();
        bool selectionMode = false;
        // Only a non-empty selection asks: Yes converts the selection, No the whole document, and
        // any other answer ends the run with nothing done.
        if (!selection->Text().empty()) {
            const MsgResult answer = platform::showMessageBox(
                u"NOTE:\r\nYou have selected some text in your document. So, the selected text alone will "
                u"get "
                u"converted.\r\n\r\nProceed ahead with the conversion?\r\n\r\nIn case you click 'No', your "
                u"document's entire text will be converted. You can opt to click 'Cancel' also, to cancel "
                u"going ahead with any conversion.",
                u"Korvel++", MsgButtons::YesNoCancel, MsgIcon::None, 1);
            if (answer != MsgResult::Yes && answer != MsgResult::No) return;
            selectionMode = answer == MsgResult::Yes;
        }
        if (selectionMode) {
            takeFollowingMarker(*selection);
            pass.overSelection(selection);
        } else {
            pass.overDocument();
        }

        const long seconds = long(conversionSeconds() - pass.started());
        view.setStatus(pass.foundAny() ? completion(seconds) : Text(NothingFound));
        // The seconds taken and whether anything was found go along, so that the final status
        // covers both passes.
        if (view.requirement() == 1) ColorizeExtended1(view, selectionMode, seconds, pass.foundAny());
        EndWordBatch();
    } catch (...) {
        // Any exception, including Word failures, is reported under this tag before the undo list
        // and screen updating are put right.
        ReportProblem(u"cccMain");
        cleanUpAfterFailure();
    }
}

void ColorizeExtended1(ColorizerView& view, bool selectionMode, long secondsSoFar, bool foundSoFar) {
    try {
        const MarkerColours colours = readColours(view);
        // Cut short before the extended characters: the file is named, and the pass is not made.
        if (noteColorizerSettingCutShort(view.baseFolder(), ColorizerKey::ExtendedCharacters1)) {
            sayUnreadableFiles();
            return;
        }
        const std::vector<Text> elements = ReadExtendedCharacters1(view.baseFolder());
        // An empty list is thrown as a failure so that the catch below reports it.
        if (elements.empty()) throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
        // The last element switches the pass on only when it is "1"; the others are joined into
        // the characters of the group, so {"ab", "c", "1"} gives "abc".
        if (elements.back() != u"1") return;
        Text characters;
        for (std::size_t i = 0; i + 1 < elements.size(); ++i)
            characters += elements[i];

        Pass pass(view, true, colours, ExtendedSyllablePattern(characters), ExtendedBarePattern(characters));
        if (selectionMode) {
            RangePtr selection = WordGlobal().ActiveWindow()->Selection()->Range();
            takeFollowingMarker(*selection);
            pass.overSelection(selection);
        } else {
            pass.overDocument();
        }
        // The message reports completion when either pass found a syllable, with the time of both
        // passes.
        view.setStatus(foundSoFar || pass.foundAny()
                           ? completion(secondsSoFar + long(conversionSeconds() - pass.started()))
                           : Text(NothingFound));
        EndWordBatch();
    } catch (...) {
        ReportProblem(u"cccMain Ext1");
        cleanUpAfterFailure();
    }
}

} // namespace kv::wordtools
