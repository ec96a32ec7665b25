#include "support/win32/winrt_iid.hpp"

#include <gtest/gtest.h>

namespace zepra::support::win32 {
namespace {

bool same(const GUID& a, const GUID& b) {
  return IsEqualGUID(a, b);
}

TEST(ParameterizedIid, MatchesTheIdsWindowsPublishes) {
  // IAsyncOperation<bool> and its completion handler, as the platform's
  // documentation and import libraries name them.
  const GUID operation_of_bool = {
      0xcdb5efb3, 0x5788, 0x509d, {0x9b, 0xe1, 0x71, 0xcc, 0xb8, 0xa3, 0x36, 0x2a}};
  const GUID handler_of_bool = {
      0xc1d3d1a2, 0xae17, 0x5a5f, {0xb5, 0xa2, 0xbd, 0xcc, 0x88, 0x44, 0x88, 0x9a}};
  EXPECT_TRUE(same(parameterized_iid("pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};b1)"),
                   operation_of_bool));
  EXPECT_TRUE(same(parameterized_iid("pinterface({fcdcf02c-e5d8-4478-915a-4d90b74b83a5};b1)"),
                   handler_of_bool));
  EXPECT_FALSE(same(parameterized_iid("pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};i4)"),
                    operation_of_bool));
}

}  // namespace
}  // namespace zepra::support::win32
