// Real words of each language, from Debian's aspell word lists, typed through the shipped map
// with type-keys: each word's keys are the shortest the map itself offers for it, and at least 99
// words in 100 must come out exactly as the word in Unicode's normalization form C.
#include "lfk/shipped_map_fixture.h"
#include "support/build_paths.h"
#include "support/tamil_word_list.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <unordered_map>

namespace kv::lfk::test {
namespace {

using namespace kv::engine;

// The aspell list that holds each language's words: Devanagari lists serve Sanskrit and Konkani,
// the Bengali one serves Assamese.
const std::map<std::string, std::string> kLists = {
    {"Tamil", "ta"},     {"Hindi", "hi"},   {"Sanskrit", "hi"}, {"Telugu", "te"},   {"Kannada", "kn"},
    {"Malayalam", "ml"}, {"Marathi", "mr"}, {"Konkani", "mr"},  {"Gujarati", "gu"}, {"Bengali", "bn"},
    {"Punjabi", "pa"},   {"Oriya", "or"},   {"Assamese", "bn"},
};

// An entry of the list that is a word of the script: letters of its block and joiners only, and
// not beginning with a sign or a joiner (the lists hold a few such fragments).
bool isWordOfBlock(TextView w, char16_t block) {
    if (w.empty() || isJoiner(w[0]) || QChar::isMark(w[0])) return false;
    for (char16_t c : w)
        if (!isJoiner(c) && (c < block || c >= block + 0x80)) return false;
    return true;
}

// A seeded sample of `count` entries, the same on every machine (the generator's raw numbers are
// fixed by the standard).
std::vector<Text> sample(std::vector<Text> words, std::size_t count) {
    std::mt19937 random(14);
    const std::size_t n = std::min(count, words.size());
    for (std::size_t i = 0; i < n; ++i)
        std::swap(words[i], words[i + random() % (words.size() - i)]);
    words.resize(n);
    return words;
}

// The shortest key sequence that types a word through the loaded map. A word is split into pieces
// that keys type (a consonant key's piece with or without its virama where the engine holds the
// virama back); two keys in a row must type their pieces one after the other, else the map's
// separator (the key that types nothing) goes between them, else they cannot follow each other.
class KeyFinder {
  public:
    using TypeWord = std::function<Text(TextView)>;

    KeyFinder(const LfkMap& map, TypeWord typer) : type(std::move(typer)) {
        for (std::size_t j = 1; j < map.MapKeys.size(); ++j) {
            const Text& key = map.MapKeys[j];
            if (key.empty() ||
                std::any_of(key.begin(), key.end(), [](char16_t c) { return c <= u' ' || c >= 0x7F; }))
                continue;
            if (map.MapValues[j].empty()) {
                separator = key;
                continue;
            }
            const Text alone = type(key);
            addPiece(key, alone, true);
            if (map.MapValues[j] != alone) addPiece(key, map.MapValues[j], false);
        }
    }

    // Empty when the map offers no keys for the word.
    Text keysFor(TextView word) {
        struct State {
            int piece;
            std::size_t cost;
            std::size_t from; // the state before, in `states`
            bool separated;
        };
        std::vector<State> states{{-1, 0, 0, false}};
        std::vector<std::map<int, std::size_t>> at(word.size() + 1); // piece -> state
        at[0][-1] = 0;
        for (std::size_t p = 0; p < word.size(); ++p) {
            const auto starting = byFirst.find(word[p]);
            if (starting == byFirst.end()) continue;
            for (const auto& [piece, s] : at[p]) {
                for (int next : starting->second) {
                    const Piece& n = pieces[next];
                    if (word.substr(p, n.shown.size()) != n.shown) continue;
                    const Follow f = piece < 0 ? Follow::Directly : follow(piece, next);
                    if (f == Follow::Never) continue;
                    const std::size_t cost =
                        states[s].cost + n.key.size() + (f == Follow::Separated ? separator.size() : 0);
                    auto& there = at[p + n.shown.size()];
                    const auto found = there.find(next);
                    if (found != there.end() && states[found->second].cost <= cost) continue;
                    states.push_back({next, cost, s, f == Follow::Separated});
                    there[next] = states.size() - 1;
                }
            }
        }
        std::size_t best = 0;
        for (const auto& [piece, s] : at[word.size()])
            if (piece >= 0 && pieces[piece].last && (best == 0 || states[s].cost < states[best].cost))
                best = s;
        Text keys;
        for (std::size_t s = best; s != 0; s = states[s].from) {
            keys.insert(0, pieces[states[s].piece].key);
            if (states[s].separated) keys.insert(0, separator);
        }
        return keys;
    }

  private:
    enum class Follow : char { Unknown, Directly, Separated, Never };
    struct Piece {
        Text key;
        Text shown;
        bool last; // the key types this piece when nothing follows it
    };

    void addPiece(const Text& key, const Text& shown, bool last) {
        if (shown.empty()) return;
        pieces.push_back({key, shown, last});
        byFirst[shown[0]].push_back(static_cast<int>(pieces.size()) - 1);
    }

    Follow follow(int a, int b) {
        Follow& f = follows[static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b)];
        if (f != Follow::Unknown) return f;
        const Text expected = pieces[a].shown + type(pieces[b].key);
        if (type(pieces[a].key + pieces[b].key) == expected)
            f = Follow::Directly;
        else if (!separator.empty() && type(pieces[a].key + separator + pieces[b].key) == expected)
            f = Follow::Separated;
        else
            f = Follow::Never;
        return f;
    }

    TypeWord type;
    Text separator;
    std::vector<Piece> pieces;
    std::unordered_map<char16_t, std::vector<int>> byFirst;
    std::unordered_map<std::uint64_t, Follow> follows;
};

constexpr std::size_t kSampleSize = 3000;
constexpr double kGoal = 0.99;

class MapWordListTest : public ShippedMapTest {};

TEST_P(MapWordListTest, RealWordsTypeExactly) {
    const std::string& list = kLists.at(GetParam().name);
    std::vector<Text> entries = kv::test::aspellWords(list);
    if (entries.empty()) GTEST_SKIP() << "the aspell-" << list << " word list is not installed";
    std::vector<Text> words;
    for (const Text& e : entries) {
        Text w = nfc(e);
        // Assamese writes its own ra where Bengali writes ra.
        if (std::string(GetParam().name) == "Assamese") w = replaceAll(w, u"\u09B0", u"\u09F0");
        if (isWordOfBlock(w, GetParam().block)) words.push_back(std::move(w));
    }
    const std::size_t fragments = entries.size() - words.size();
    words = sample(std::move(words), kSampleSize);

    KeyFinder finder(lfkMap, [this](TextView keys) { return typeWord(keys); });
    std::vector<Text> keys;
    for (const Text& w : words)
        keys.push_back(finder.keysFor(w));
    const std::vector<Text> typed = kv::test::typeKeys(kv::test::builtProgram("type-keys").c_str(), keys,
                                                       "--lfk " + shippedLfk(GetParam()));
    ASSERT_EQ(typed.size(), words.size());
    std::size_t exact = 0;
    std::string failures;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (typed[i] == words[i]) {
            ++exact;
            continue;
        }
        failures += "  " + readable(words[i]) + " <- " + (keys[i].empty() ? "(no keys)" : toUtf8(keys[i])) +
                    " typed " + readable(typed[i]) + "\n";
    }
    const double share = static_cast<double>(exact) / static_cast<double>(words.size());
    std::printf("%s: %zu of %zu words of aspell-%s typed exactly (%.1f%%; %zu entries not words of the "
                "script left out)\n",
                GetParam().name, exact, words.size(), list.c_str(), 100.0 * share, fragments);
    if (!failures.empty()) std::printf("%s", failures.c_str());
    EXPECT_GE(share, kGoal);
}

INSTANTIATE_TEST_SUITE_P(Languages, MapWordListTest, ::testing::ValuesIn(kShipped), languageName);

} // namespace
} // namespace kv::lfk::test
