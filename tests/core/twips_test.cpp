/*
 * Checks the conversion between twips and pixels, and the grid's sort order. The factor for a dpi
 * is rounded half to even. The shared cache behind TwipsPerPixel starts at zero, and dividing by
 * it fails until cacheTwipsPerPixelForDpi fills it, which is why the cache test empties it first
 * and again at its end. The grid tests fix one text order under two C locales and read leading
 * numbers the way the test's name describes.
 */
#include "base/failure.h"
#include "base/grid_sort_order.h"
#include "base/twips.h"
#include "core/twips_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <vector>

using namespace kv;

TEST(Twips, FactorsFromDpiRoundHalvesToEven) {
    struct Case {
        double dpi;
        int factor;
    };
    // Every case gives 1440 / dpi. At 192 dpi that is 7.5, which rounds to the even 8.
    for (const Case& c : std::vector<Case>{{96, 15}, {120, 12}, {144, 10}, {192, 8}, {288, 5}, {72, 20}})
        EXPECT_EQ(twipsPerPixelForDpi(c.dpi), c.factor) << c.dpi;
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(7.5), 8);
    // Halves go to the even neighbour for negative values too, so -2.5 gives -2 and not -3.
    EXPECT_EQ(roundHalfEven(-2.5), -2);
}

TEST(Twips, CacheStartsAtZeroAndDivisionsFailUntilFilled) {
    // TwipsPerPixel returns the shared cache by reference. Setting it to {} zeroes both factors
    // whatever earlier tests left there.
    TwipsPerPixel() = {};
    EXPECT_EQ(TwipsPerPixelX(), 0);
    try {
        // A zero factor raises a FailureError numbered DivisionByZero rather than returning a
        // value.
        dividedByFactor(1500, TwipsPerPixelX());
        FAIL();
    } catch (const FailureError& e) {
        EXPECT_EQ(e.failure().number, failure_no::DivisionByZero);
    }
    // Both factors go through the same rounding: 192 dpi gives 8 for X and 120 dpi gives 12 for Y.
    cacheTwipsPerPixelForDpi(192, 120);
    EXPECT_EQ(TwipsPerPixelX(), 8);
    EXPECT_EQ(TwipsPerPixelY(), 12);
    EXPECT_EQ(PixelsToTwips(10, u"x"), 80);
    EXPECT_EQ(PixelsToTwips(10, u"X"), 120); // only a lower-case x is the X axis
    EXPECT_EQ(PixelsToTwips(10, u"y"), 120);
    // An empty axis name uses the Y factor.
    EXPECT_EQ(PixelsToTwips(10, u""), 120);
    // The quotient stays fractional: 1500 / 8 = 187.5.
    EXPECT_DOUBLE_EQ(dividedByFactor(1500, TwipsPerPixelX()), 187.5);
    // The cache is emptied again so that later tests do not inherit these factors.
    TwipsPerPixel() = {};
}

// The grid's text order is one fixed comparison: the same under any C library locale.
TEST(GridSortOrder, TextOrderIsTheSameUnderEveryLocale) {
    std::vector<std::u16string> words = {u"banana", u"Apple",  u"apple", u"\u00E9clair", u"Zebra",
                                         u"\u0B85", u"eclair", u"_x",    u"10",          u"9"};
    auto sorted = [&] {
        std::vector<std::u16string> w = words;
        std::stable_sort(w.begin(), w.end(),
                         [](const auto& a, const auto& b) { return grid_sort::compareText(a, b) < 0; });
        return w;
    };
    std::setlocale(LC_ALL, "C");
    const auto inC = sorted();
    // If neither locale is installed, the second sort still runs under "C" and the check still
    // holds.
    const char* other = std::setlocale(LC_ALL, "en_US.UTF-8");
    if (!other) other = std::setlocale(LC_ALL, "C.UTF-8");
    const auto inOther = sorted();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(inC, inOther);
    // Digits come first and "10" sorts before "9" as text. A capitalised word comes just before
    // the same word in lower case, and é and the Tamil letter sort after every Latin letter.
    EXPECT_EQ(inC, (std::vector<std::u16string>{u"10", u"9", u"_x", u"Apple", u"apple", u"banana", u"eclair",
                                                u"Zebra", u"\u00E9clair", u"\u0B85"}));
}

// leadingNumber skips leading spaces, reads a sign, a decimal point and an exponent, and stops at
// the first character that cannot continue the number. With no number it gives 0.
TEST(GridSortOrder, NumbersReadLikeTheOldValFunction) {
    struct Case {
        std::u16string text;
        double value;
    };
    for (const Case& c : std::vector<Case>{{u"12", 12},
                                           {u"  -3.5kg", -3.5},
                                           {u"1e3", 1000},
                                           {u"abc", 0},
                                           {u"", 0},
                                           {u".5", 0.5},
                                           {u"7.", 7}})
        EXPECT_DOUBLE_EQ(grid_sort::leadingNumber(c.text), c.value)
            << std::string(c.text.begin(), c.text.end());
    // compareGeneric orders "9" before "10" by value and puts numbers before words.
    EXPECT_LT(grid_sort::compareGeneric(u"9", u"10"), 0);
    EXPECT_LT(grid_sort::compareGeneric(u"10", u"apple"), 0);
    EXPECT_GT(grid_sort::compareGeneric(u"b", u"A"), 0);
}
