// A key's answer as a value: the edits it makes before the caret, in order. Each edit erases
// `erase` characters and then types `text`; either part may be empty. An edit of nothing is kept
// too: a trace of the key shows every step the scheme took.
#pragma once

#include "base/text.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kv::engine {

// One edit as read from KeyEdits: its text views the KeyEdits it came from.
struct Edit {
    int erase = 0;
    TextView text;
    bool operator==(const Edit&) const = default;
};

// The edits keep their texts in one buffer, so an answer that is cleared and filled again costs no
// allocation once the buffer has grown.
class KeyEdits {
  public:
    KeyEdits() = default;
    KeyEdits(std::initializer_list<Edit> edits) {
        for (const Edit& e : edits)
            add(e.erase, e.text);
    }

    void add(int erase, TextView text) {
        spans_.push_back(
            {erase, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size())});
        texts_.append(text);
    }
    void clear() {
        spans_.clear();
        texts_.clear();
    }

    std::size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    Edit operator[](std::size_t i) const {
        const Span& s = spans_[i];
        return {s.erase, TextView(texts_).substr(s.from, s.length)};
    }
    bool operator==(const KeyEdits&) const = default;

    class const_iterator {
      public:
        const_iterator(const KeyEdits& edits, std::size_t i) : edits_(&edits), i_(i) {}
        Edit operator*() const { return (*edits_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

      private:
        const KeyEdits* edits_;
        std::size_t i_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, spans_.size()}; }

  private:
    struct Span {
        int erase;
        std::uint32_t from;
        std::uint32_t length;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> spans_;
    Text texts_;
};

} // namespace kv::engine
