#include "core/table_replacer.h"

#include "core/line_run.h"
#include "core/staged_run.h"
#include "core/table_matcher.h"
#include "core/table_run_fault.h"

#include <new>

namespace kv {

namespace {
std::exception_ptr fastRunFault;
} // namespace

void setFastTableRunFault(std::exception_ptr fault) {
    fastRunFault = std::move(fault);
}

TableReplacer::TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps) : fixUps_(fixUps) {
    if (lines.empty()) return;
    matcher_ = matcherFor(lines, fixUps_ == LineFixUps::None);
    if (matcher_->all)
        lineRun_ = std::make_unique<LineRun>(fixUps_);
    else
        staged_ = std::make_unique<StagedRun>();
}

TableReplacer::~TableReplacer() = default;

void TableReplacer::apply(Text& text) {
    if (!matcher_) return;
    Text out;
    out.reserve(text.size() + text.size() / 4);
    apply(text, out);
    text.swap(out);
}

void TableReplacer::apply(TextView text, Text& out, bool atStart) {
    if (!matcher_) {
        out += text;
        return;
    }
    const std::size_t before = out.size();
    try {
        applyFast(text, out, atStart);
    } catch (const std::bad_alloc&) {
        // Out of memory on the way: the plain line-by-line run skips what fails, as always.
        applyPlain(text, out, atStart, before);
    } catch (const TableRunOverrun&) {
        // A text that grows that much is rare, or the table is a runaway: the plain run tells.
        applyPlain(text, out, atStart, before);
    }
}

void TableReplacer::applyPlain(TextView text, Text& out, bool atStart, std::size_t before) {
    out.resize(before);
    Text plain(text);
    replaceLinesPlain(plain, matcher_->lines, fixUps_, atStart);
    out += plain;
}

bool TableReplacer::cutsAfter(char16_t c) const {
    return !matcher_ || (!matcher_->used[c] && !fixUpsTouch(fixUps_, c));
}

void TableReplacer::applyFast(TextView text, Text& out, bool atStart) {
    if (fastRunFault) std::rethrow_exception(fastRunFault);
    if (staged_)
        staged_->run(*matcher_, text, out);
    else
        lineRun_->run(*matcher_, text, out, atStart);
}

} // namespace kv
