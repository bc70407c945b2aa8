#include "widgets/flex_grid_internal.h"

#include "platform/qt/qt_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kv::widgets {

using platform::toQ;

// ---- hidden rows and columns ----

bool FlexGrid::RowHidden(int row) const {
    checkRow(row);
    return d->R(row).hidden;
}

void FlexGrid::setRowHidden(int row, bool hidden) {
    checkRow(row);
    RowData& rd = d->R(row);
    if (rd.hidden == hidden) return;
    rd.hidden = hidden;
    pushRow(row);
}

bool FlexGrid::ColHidden(int col) const {
    checkCol(col);
    return d->C(col).hidden;
}

void FlexGrid::setColHidden(int col, bool hidden) {
    checkCol(col);
    ColData& cd = d->C(col);
    if (cd.hidden == hidden) return;
    cd.hidden = hidden;
    pushCol(col);
}

// ---- geometry ----

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return toTwips(d->colPx(col));
}

void FlexGrid::setColWidth(int col, int twips) {
    auto one = [&](int c) { d->C(c).widthPx = twips < 0 ? -1 : toPx(twips); };
    if (col == -1) {
        for (int c = 0; c < d->nCols(); ++c)
            one(c);
    } else {
        checkCol(col);
        one(col);
    }
    if (col == -1) {
        if (redraw_)
            syncView();
        else
            d->viewDirty = true;
        return;
    }
    pushCol(col);
}

int FlexGrid::RowHeight(int row) const {
    if (row == -1) return toTwips(std::max(d->rowHeightMinPx, d->defaultRowPx));
    checkRow(row);
    return toTwips(d->rowPx(row));
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row == -1) {
        // Every row: a new default, and no row keeps a height of its own.
        if (twips >= 0) d->defaultRowPx = toPx(twips);
        for (auto& r : d->rows)
            r.heightPx = -1;
        syncing_ = true;
        verticalHeader()->setDefaultSectionSize(std::max(d->rowHeightMinPx, d->defaultRowPx));
        syncing_ = false;
    } else {
        checkRow(row);
        d->R(row).heightPx = twips < 0 ? -1 : toPx(twips);
        return pushRow(row);
    }
    resyncAll();
}

int FlexGrid::RowHeightMin() const {
    return toTwips(d->rowHeightMinPx);
}
void FlexGrid::setRowHeightMin(int twips) {
    d->rowHeightMinPx = std::max(0, toPx(twips));
    resyncAll();
}

int FlexGrid::Width() const {
    return toTwips(width());
}
void FlexGrid::setWidth(int twips) {
    resize(std::max(0, toPx(twips)), height());
}
int FlexGrid::Height() const {
    return toTwips(height());
}
void FlexGrid::setHeight(int twips) {
    resize(width(), std::max(0, toPx(twips)));
}
int FlexGrid::Left() const {
    return toTwips(x());
}
void FlexGrid::setLeft(int twips) {
    move(toPx(twips), y());
}
int FlexGrid::Top() const {
    return toTwips(y());
}
void FlexGrid::setTop(int twips) {
    move(x(), toPx(twips));
}

// The current cell's rectangle in pixels within the grid widget.
QRect FlexGrid::currentCellRectPx() const {
    ensureLayout();
    const int mr = modelRowOf(d->row), mc = modelColOf(d->col);
    const QWidget* vp = viewport();
    const int x = mc < 0 ? frameWidth() : horizontalHeader()->sectionViewportPosition(mc) + vp->x();
    const int y = mr < 0 ? frameWidth() : verticalHeader()->sectionViewportPosition(mr) + vp->y();
    return {x, y, d->colPx(d->col), d->rowPx(d->row)};
}

int FlexGrid::CellLeft() const {
    return toTwips(currentCellRectPx().x());
}
int FlexGrid::CellTop() const {
    return toTwips(currentCellRectPx().y());
}
int FlexGrid::CellWidth() const {
    return ColWidth(d->col);
}
int FlexGrid::CellHeight() const {
    return RowHeight(d->row);
}

int FlexGrid::TextWidth(const Text& text) const {
    QFontMetrics fm(font());
    int w = 0;
    for (const QString& line : toQ(text).split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return toTwips(w);
}

int FlexGrid::TextHeight(const Text& text) const {
    QFontMetrics fm(font());
    const int lines = static_cast<int>(toQ(text).count(QLatin1Char('\n'))) + 1;
    return toTwips(fm.height() * lines);
}

namespace {

// A data source with more data rows than this has a sample of them measured by AutoSize: shaping
// every text of a hundred thousand records takes most of a second.
constexpr int MeasureEveryRowUpTo = 2000;
// How many of a column's texts the sample measures: those that look widest.
constexpr std::size_t SampledTexts = 256;

// A text's width as the sum of its clusters' own widths (a character with the marks after it): no
// shaping across clusters, so only an estimate, but one that ranks texts by width well enough to
// choose which to measure. Each character and cluster is measured once.
class WidthEstimate {
  public:
    explicit WidthEstimate(const QFont& font) : fm_(font) {}
    float of(std::u16string_view text) {
        float widest = 0, line = 0;
        for (std::size_t i = 0; i < text.size();) {
            const char16_t c = text[i];
            if (c == u'\n' || c == u'\r') {
                widest = std::max(widest, line);
                line = 0;
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < text.size() && (QChar::isMark(text[end]) || QChar::isLowSurrogate(text[end])))
                ++end;
            line += end == i + 1 ? single(c) : cluster(text.substr(i, end - i));
            i = end;
        }
        return std::max(widest, line);
    }

  private:
    float single(char16_t c) {
        auto& page = pages_[c >> 8];
        if (!page) {
            page = std::make_unique<std::array<float, 256>>();
            page->fill(-1);
        }
        float& advance = (*page)[c & 0xFF];
        if (advance < 0) advance = static_cast<float>(fm_.horizontalAdvance(QChar(c)));
        return advance;
    }
    float cluster(std::u16string_view text) {
        auto [it, added] = clusters_.try_emplace(std::u16string(text), 0.0f);
        if (added)
            it->second = static_cast<float>(fm_.horizontalAdvance(
                QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()))));
        return it->second;
    }
    QFontMetricsF fm_;
    std::array<std::unique_ptr<std::array<float, 256>>, 256> pages_;
    std::unordered_map<std::u16string, float> clusters_;
};

} // namespace

void FlexGrid::AutoSize(int first, int last, int mode, int scope, bool equal, int extraSpace,
                        bool excludeHidden) {
    if (last < 0) last = first;
    if (first > last) std::swap(first, last);
    const int extraPx = toPx(extraSpace);
    std::vector<std::optional<QFontMetrics>> metrics(d->styles.size());
    auto fm = [&](const Cell& cell) -> const QFontMetrics& {
        auto& m = metrics[cell.style];
        if (!m) m.emplace(d->styles[cell.style].fontOver(font()));
        return *m;
    };
    auto inScope = [&](int r, int c) {
        const bool fixed = r < d->fixedRows || c < d->fixedCols;
        return scope == 0 || (scope == 1 && fixed) || (scope == 2 && !fixed);
    };
    auto measured = [&](int r, int c) { return !(excludeHidden && d->R(r).hidden) && inScope(r, c); };
    // The width a cell's text asks for, with the room of the header's sort arrow.
    auto cellWidth = [&](int r, int c) {
        const Cell& cell = d->peek(r, c);
        const QString t = shownText(dataSource_ ? toQ(TextMatrix(r, c)) : cell.text);
        int w = 0;
        if (!t.isEmpty()) {
            for (const QString& line : t.split(QLatin1Char('\n')))
                w = std::max(w, fm(cell).horizontalAdvance(line));
            w += 8;
        }
        if (r == 0 && d->fixedRows > 0 && c >= d->hc() && d->C(c).sortArrow != 0)
            w = (t.isEmpty() ? SortArrowMarginPx : w) + SortArrowWidthPx + SortArrowMarginPx;
        return w;
    };
    const bool wasRedraw = redraw_;
    if (wasRedraw) setRedraw(false);
    int largest = 0;
    std::vector<int> sizes;
    if (mode == 0) {
        checkCol(first);
        checkCol(last);
        const bool sampled = dataSource_ && d->nRows() - d->fixedRows > MeasureEveryRowUpTo;
        std::vector<std::optional<WidthEstimate>> estimates(sampled ? d->styles.size() : 0);
        for (int c = first; c <= last; ++c) {
            int w = 0;
            if (!sampled || fieldOfCol(c) < 0) {
                for (int r = 0; r < d->nRows(); ++r)
                    if (measured(r, c)) w = std::max(w, cellWidth(r, c));
            } else {
                for (int r = 0; r < d->fixedRows; ++r)
                    if (measured(r, c)) w = std::max(w, cellWidth(r, c));
                // The widest-looking texts, ties taken by the text's hash so that the choice does
                // not follow the rows' order.
                struct Candidate {
                    float estimate;
                    std::size_t hash;
                    int row;
                };
                std::vector<Candidate> candidates;
                candidates.reserve(static_cast<std::size_t>(d->nRows() - d->fixedRows));
                for (int r = d->fixedRows; r < d->nRows(); ++r) {
                    if (!measured(r, c)) continue;
                    const Text t = TextMatrix(r, c);
                    if (t.empty()) continue;
                    const quint32 style = d->peek(r, c).style;
                    auto& e = estimates[style];
                    if (!e) e.emplace(d->styles[style].fontOver(font()));
                    candidates.push_back({e->of(t), std::hash<Text>{}(t), r});
                }
                const auto wider = [](const Candidate& a, const Candidate& b) {
                    return a.estimate != b.estimate ? a.estimate > b.estimate : a.hash < b.hash;
                };
                const std::size_t n = std::min(candidates.size(), SampledTexts);
                std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n),
                                 candidates.end(), wider);
                for (std::size_t i = 0; i < n; ++i)
                    w = std::max(w, cellWidth(candidates[i].row, c));
            }
            sizes.push_back(w + extraPx);
            largest = std::max(largest, w + extraPx);
        }
        for (int c = first; c <= last; ++c)
            d->C(c).widthPx = equal ? largest : sizes[static_cast<std::size_t>(c - first)];
    } else {
        checkRow(first);
        checkRow(last);
        for (int r = first; r <= last; ++r) {
            int h = d->defaultRowPx;
            for (int c = 0; c < d->nCols(); ++c) {
                if ((excludeHidden && d->C(c).hidden) || !inScope(r, c)) continue;
                const Cell& cell = d->peek(r, c);
                if (cell.text.isEmpty()) continue;
                const int lines = static_cast<int>(shownText(cell.text).count(QLatin1Char('\n'))) + 1;
                h = std::max(h, fm(cell).height() * lines + 4);
            }
            sizes.push_back(h + extraPx);
            largest = std::max(largest, h + extraPx);
        }
        for (int r = first; r <= last; ++r)
            d->R(r).heightPx = equal ? largest : sizes[static_cast<std::size_t>(r - first)];
    }
    d->viewDirty = true;
    if (wasRedraw) setRedraw(true);
}

} // namespace kv::widgets
