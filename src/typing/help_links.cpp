#include "typing/help_links.h"

#include "core/app_info.h"

#include <algorithm>

namespace kv::typing {

namespace {

// The anchor of the dedication on the help page.
constexpr char16_t DedicationAnchor[] = u"kopp.php#dedication";

struct LabelPages {
    long index;
    std::vector<const char16_t*> pages;
};

const std::vector<LabelPages>& labels() {
    static const std::vector<LabelPages> table = {
        {1, {u"users.php"}},
        {2, {u"comments.php"}},
        {3, {u"press.php"}},
        {4, {u"xmls/all/index.php"}},
        {5, {u"ko-tamil-modern.php"}},
        {6, {u"xmls/all/KorvelPlus-Tamil-Unicode-UserDefinedPhonetics1.xml"}},
        {7, {u"xmls/all/index.php"}},
        {8, {u"ko-tamil-modern.php"}},
        {9, {u"xmls/all/KorvelPlus-Tamil-Unicode-UserDefinedPhonetics1.xml"}},
        {10, {u"videos.php"}},
        {11, {u"korvel-free-apps-store.php#videos"}},
        {12, {u"demos2.php", u"demos3.php", u"demos.php"}},
        {13, {u"all-free-apps.php"}},
        {14, {u"korvel's-addins-for-msword.php", u"korvel's-addins-for-msexcel.php"}},
        {15, {u"plus.php"}},
        {16, {u"story.php"}},
        {17, {u"author.php#GodIsGreat"}},
        {18, {u"aasiriyar.php#GodIsGreat"}},
        {19, {u"spread.php"}},
        {20, {u"motto-love-all-serve-all-help-ever-hurt-never.php"}},
        {21, {u"contribute.php"}},
        {22, {DedicationAnchor}},
    };
    return table;
}

Text mid(TextView text, long start, long n) {
    if (start < 0 || std::size_t(start) >= text.size() || n <= 0) return {};
    return Text(text.substr(std::size_t(start), std::size_t(n)));
}

} // namespace

std::vector<Text> labelPages(long index) {
    std::vector<Text> pages;
    for (const auto& l : labels())
        if (l.index == index)
            for (const char16_t* p : l.pages)
                pages.push_back(Text(SiteAddress) + p);
    return pages;
}

Text richTextLinkAddress(TextView boxText, long s, long e) {
    const long n = e - s;
    const Text link = mid(boxText, s, n);
    auto found = link.find(u"https://");
    if (found == Text::npos) found = link.find(u"http://");
    const long p = found == Text::npos ? 0 : long(found) + 1;
    if (p == 1) return link;
    const long start = p == 0 || endsWith(link, u"http://") ? s - 8 : s + 7;
    if (start < 0) return link;
    return mid(boxText, start, n);
}

} // namespace kv::typing
