// A piece's text against a standard string: every change, across the six characters held in place
// and the buffer beyond, leaves both alike; text taken from its own characters is copied first.
#include "word/docx/piece_text.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace kv::word {
namespace {

// Each step picks one of nine changes at random, makes it to both the piece text and a plain
// `Text`, then checks that the two still read the same.
TEST(PieceText, RandomChangesMatchAStandardString) {
    // A fixed seed gives the same 20000 steps on every run, so the step number in a failure
    // message always points to the same change.
    std::mt19937 random(7);
    // Returns a value from 0 to n inclusive, so n equal to 0 gives 0 and empty inserts, erases and
    // truncations get tested too.
    const auto pick = [&](std::size_t n) { return std::size_t(random() % (n + 1)); };
    // Up to 20 copies of one lowercase letter, and sometimes none at all.
    const auto someText = [&] { return Text(pick(20), char16_t(u'a' + random() % 26)); };
    PieceText text;
    Text expected;
    for (int step = 0; step < 20000; ++step) {
        switch (random() % 9) {
        case 0:
            expected = someText();
            text = expected;
            break;
        case 1: {
            const Text t = someText();
            const std::size_t at = pick(expected.size());
            expected.insert(at, t);
            text.insert(at, t);
            break;
        }
        case 2: {
            const Text t = someText();
            expected += t;
            text += t;
            break;
        }
        case 3: {
            // n is at most size - at, so the erase never reaches past the end; at equal to size
            // gives an erase of nothing.
            const std::size_t at = pick(expected.size()), n = pick(expected.size() - at);
            expected.erase(at, n);
            text.erase(at, n);
            break;
        }
        case 4: {
            const std::size_t n = pick(expected.size());
            expected.resize(n);
            text.truncate(n);
            break;
        }
        case 5:
            text.shrinkToFit();
            break;
        case 6: { // its own characters, put in again
            const std::size_t at = pick(expected.size()), from = pick(expected.size());
            const Text part = expected.substr(from, pick(expected.size() - from));
            expected.insert(at, part);
            // The source view points into the storage of text itself, the same storage this insert
            // changes. The same offsets into expected give part, so both sides insert the same
            // characters.
            text.insert(at, text.view().substr(from, part.size()));
            break;
        }
        case 7: {
            // Copy-assign, then move the copy back in, so both assignment forms end on the same
            // contents.
            PieceText copy = text;
            text = std::move(copy);
            break;
        }
        default: {
            // Move-constructing leaves text moved from; assigning the copy back checks that a
            // moved-from piece text can still take a value.
            PieceText moved(std::move(text));
            text = moved;
            break;
        }
        }
        // Checked after every step, including shrinkToFit, which must leave the contents
        // unchanged.
        ASSERT_EQ(text.view(), TextView(expected)) << "step " << step;
        // Capacity never falls below size, even after truncate or shrinkToFit.
        ASSERT_GE(text.capacity(), text.size());
    }
}

} // namespace
} // namespace kv::word
