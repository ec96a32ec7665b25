#pragma once

#include <string>

// Only tests include this header. Both functions are defined in tests/common alone; the
// client refers to the first one weakly and with hidden visibility, so in the shipped
// program the linker resolves it to null and no client there can trust another CA.
namespace zepra::support::testing {

// PEM text of CAs that every client of this process trusts besides the system store;
// empty for none.
std::string extra_trusted_ca_pem();

void set_extra_trusted_ca_pem(std::string pem);

}  // namespace zepra::support::testing
