/*
 * Runs one check over a table of links: each row's url goes through engine::storeLinkForBrowser
 * and must come back as the row's expected text. Search and details links of the market scheme
 * become web store pages, other links of that scheme fall back to the store's apps page, and links
 * that do not begin with it stay unchanged.
 */
#include "engine/StoreLinks.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct LinkCase {
    const char* name;
    const char* url;
    const char* expected;
};

// gtest finds this through argument-dependent lookup, so it has to stay in LinkCase's namespace.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.url; }

class StoreLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(StoreLinks, BecomeWhatABrowserOpens) {
    EXPECT_EQ(engine::storeLinkForBrowser(GetParam().url), GetParam().expected);
}

// The lambda turns name into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Links, StoreLinks,
    testing::Values(
        LinkCase{"publisherSearch", "market://search?q=pub:Tavren",
                 "https://play.google.com/store/search?q=pub:Tavren"},
        LinkCase{"gameDetails", "market://details?id=com.Palvo.Quintaro",
                 "https://play.google.com/store/apps/details?id=com.Palvo.Quintaro"},
        LinkCase{"schemeInCapitals", "MARKET://details?id=x", "https://play.google.com/store/apps/details?id=x"},
        LinkCase{"otherStorePage", "market://collection?x=1", "https://play.google.com/store/apps"},
        LinkCase{"bareScheme", "market://", "https://play.google.com/store/apps"},
        LinkCase{"webLinkUnchanged", "https://example.org/privacypolicy.php", "https://example.org/privacypolicy.php"},
        LinkCase{"marketLaterInTheLink", "https://example.org/?next=market://details?id=x",
                 "https://example.org/?next=market://details?id=x"},
        LinkCase{"shorterThanTheScheme", "market:", "market:"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

} // namespace
