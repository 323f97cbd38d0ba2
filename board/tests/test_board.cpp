#include <gtest/gtest.h>
TEST(Board, Placeholder) {}
