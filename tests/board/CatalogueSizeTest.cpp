/*
 * Pins catalogueSize to known results for a few argument triples, with the zero and upper ends of
 * its range.
 */
#include <gtest/gtest.h>

#include "board/model/CatalogueSize.h"

namespace levels {
namespace {

TEST(CatalogueSize, DesignExamples) {
    EXPECT_NEAR(catalogueSize(5, 6, 8), 0.706f, 1e-6f);
    EXPECT_NEAR(catalogueSize(2, 4, 2), 1.455f, 1e-6f);
}

TEST(CatalogueSize, SmallFirstLayerGivesZero) {
    EXPECT_FLOAT_EQ(catalogueSize(3, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(catalogueSize(3, 0, 0), 0.0f);
}

TEST(CatalogueSize, OneLayerUsesTheBaseAlone) { EXPECT_FLOAT_EQ(catalogueSize(1, 3, 2), 1.98f); }

TEST(CatalogueSize, LargerThanNineUsesTheLastEntry) {
    // A second argument of 12 gives the same 0.66 as 9, so no value past 9 is looked up.
    EXPECT_FLOAT_EQ(catalogueSize(3, 12, 4), catalogueSize(3, 9, 4));
    EXPECT_NEAR(catalogueSize(3, 12, 4), 0.66f, 1e-6f);
}

} // namespace
} // namespace levels
