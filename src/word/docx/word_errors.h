// Failures the Word stand-in raises, numbered as Word's own so that a report a user quotes reads
// the same. Every failing member call throws a FailureError with the source "Word".
#pragma once

#include "base/failure.h"

namespace kv::word {

namespace word_error {
inline constexpr long NotRunning = 429;     // the running-Word lookup found nothing
inline constexpr long NoSuchMember = 438;   // a member reached by a name the object lacks
inline constexpr long Disconnected = 462;   // the Word this link was made to has closed
inline constexpr long NoDocument = 4248;    // no document is open
inline constexpr long BadValue = 5843;      // a member was given a value it does not take
inline constexpr long NotAvailable = 4605;  // the edit would change paragraphs, cells or objects
inline constexpr long BadPattern = 5560;    // a find or replacement text that is not valid
inline constexpr long ObjectDeleted = 5825; // the document of this object was closed
inline constexpr long FileNotOpened = 5792; // the file is no document that can be opened
inline constexpr long FileNotSaved = 5487;  // the document could not be saved there
} // namespace word_error

[[noreturn]] inline void throwWordError(long number, Text description) {
    throw FailureError(number, std::move(description), u"Word");
}

inline constexpr char16_t ChangeOutOfMemory[] =
    u"There is not enough memory to finish this change. The document is as it was before its changes "
    u"began.";

inline constexpr char16_t ChangeOutOfMemoryClosed[] =
    u"There is not enough memory to finish this change, nor to put the document back as it was: it was "
    u"closed.";

// A change the memory does not suffice for (failure_no::OutOfMemory): refused before it began, or
// stopped and the document put back as it was.
[[noreturn]] inline void throwOutOfMemory(Text description) {
    throwWordError(failure_no::OutOfMemory, std::move(description));
}

} // namespace kv::word
