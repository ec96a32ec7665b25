#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zepra::testing {

// A certificate and its private key, both in PEM form.
struct TlsIdentity {
  std::string certificate_pem{};
  std::string private_key_pem{};
};

// A throwaway certificate authority made in memory (EC P-256, valid for a day).
// Failures of OpenSSL throw std::runtime_error; this is test code only.
class TestCa {
 public:
  explicit TestCa(const std::string& common_name = "ZEPRA Test CA");
  TestCa(TestCa&&) noexcept;
  TestCa& operator=(TestCa&&) noexcept;
  ~TestCa();

  [[nodiscard]] const std::string& certificate_pem() const;

  // A server certificate signed by this CA, valid for these names and addresses.
  [[nodiscard]] TlsIdentity issue_server_identity(
      const std::vector<std::string>& dns_names = {"localhost"},
      const std::vector<std::string>& ip_addresses = {"127.0.0.1"}) const;

 private:
  struct Keys;
  std::unique_ptr<Keys> keys_;
  std::string certificate_pem_;
};

// The CA behind every HttpsServer unless a test gives the server its own identity.
[[nodiscard]] const TestCa& shared_test_ca();

// Makes every HttpClient of this test process trust shared_test_ca() in addition to the
// system store. Idempotent.
void trust_shared_test_ca();

}  // namespace zepra::testing
