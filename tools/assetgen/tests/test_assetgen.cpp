#include <gtest/gtest.h>
TEST(Assetgen, Placeholder) {}
