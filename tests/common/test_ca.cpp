/*
 * Makes X.509 certificates in memory with OpenSSL, so that tests can run TLS servers without
 * certificate files. A TestCa creates one key and a self-signed root; each issue_server_identity()
 * call then makes a fresh key and a leaf signed with the root's key. Both kinds pass through
 * make_certificate(), which takes their differing extensions as a callback, and leave as PEM text
 * through to_pem(). A failed check() throws, so a half-built certificate is not handed out.
 */
#include "common/test_ca.hpp"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

#include "support/http_test_hooks.hpp"

namespace zepra::testing {
namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct ExtFree {
  void operator()(X509_EXTENSION* e) const { X509_EXTENSION_free(e); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Cert = std::unique_ptr<X509, X509Free>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test CA: ") + what + " failed");
}

Pkey make_key() {
  Pkey key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation");
  return key;
}

void set_random_serial(X509* cert) {
  unsigned char bytes[16];
  check(RAND_bytes(bytes, sizeof bytes) == 1, "serial");
  // A clear top bit also spares the DER integer a leading zero byte, so the serial fits in 16
  // bytes; a first byte of 0xff becomes 0x7f.
  bytes[0] &= 0x7f;  // positive
  BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
  check(bn != nullptr, "serial");
  check(BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr, "serial");
  BN_free(bn);
}

void add_extension(X509* cert, X509V3_CTX& ctx, int nid, const std::string& value) {
  std::unique_ptr<X509_EXTENSION, ExtFree> ext(
      X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
  check(ext != nullptr, "extension");
  // X509_add_ext stores a copy, so ext still frees its own object; -1 appends it after the
  // extensions already there.
  check(X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

// Subject and issuer are set, extensions added by the caller through `extend`, then signed.
template <class Extend>
Cert make_certificate(EVP_PKEY* subject_key, const std::string& common_name, X509* issuer,
                      EVP_PKEY* issuer_key, Extend extend) {
  Cert cert(X509_new());
  check(cert != nullptr, "certificate");
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  check(X509_set_version(cert.get(), 2) == 1, "version");
  set_random_serial(cert.get());
  // Starting an hour back tolerates a peer whose clock runs behind. The end is 24 hours from now,
  // so the whole span is 25 hours.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_NAME* name = X509_get_subject_name(cert.get());
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(common_name.c_str()), -1,
                                   -1, 0) == 1,
        "subject");
  // Without an issuer the certificate names itself, as a root does. The subject must be filled in
  // before its name is copied here.
  check(X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name) == 1,
        "issuer");
  check(X509_set_pubkey(cert.get(), subject_key) == 1, "public key");
  X509V3_CTX ctx;
  // This needs the public key in place: the "hash" subject key identifier is computed from the
  // subject's key, and the "keyid" authority identifier is taken from the issuer.
  X509V3_set_ctx(&ctx, issuer ? issuer : cert.get(), cert.get(), nullptr, nullptr, 0);
  // The signature covers the extensions, so they must all be added before X509_sign, which returns
  // the signature's length rather than 1.
  extend(cert.get(), ctx);
  check(X509_sign(cert.get(), issuer_key, EVP_sha256()) > 0, "signing");
  return cert;
}

std::string to_pem(X509* cert) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  check(bio && PEM_write_bio_X509(bio.get(), cert) == 1, "PEM export");
  char* data = nullptr;
  // data points into the BIO's own buffer, so the text is copied out before bio is freed on
  // return.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string to_pem(EVP_PKEY* key) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  check(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "PEM export");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

struct TestCa::Keys {
  Pkey key;
  Cert cert;
};

TestCa::TestCa(const std::string& common_name) : keys_(std::make_unique<Keys>()) {
  keys_->key = make_key();
  keys_->cert = make_certificate(
      keys_->key.get(), common_name, nullptr, keys_->key.get(), [](X509* cert, X509V3_CTX& ctx) {
        add_extension(cert, ctx, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(cert, ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        add_extension(cert, ctx, NID_subject_key_identifier, "hash");
      });
  certificate_pem_ = to_pem(keys_->cert.get());
}

// The moves and the destructor are defined here because unique_ptr needs the complete Keys to
// delete it, and the header only declares that type.
TestCa::TestCa(TestCa&&) noexcept = default;
TestCa& TestCa::operator=(TestCa&&) noexcept = default;
TestCa::~TestCa() = default;

const std::string& TestCa::certificate_pem() const {
  return certificate_pem_;
}

TlsIdentity TestCa::issue_server_identity(const std::vector<std::string>& dns_names,
                                          const std::vector<std::string>& ip_addresses) const {
  std::string alt_names;
  for (const auto& n : dns_names) alt_names += (alt_names.empty() ? "DNS:" : ",DNS:") + n;
  for (const auto& ip : ip_addresses) alt_names += (alt_names.empty() ? "IP:" : ",IP:") + ip;
  const std::string common_name = dns_names.empty() ? "server" : dns_names.front();

  Pkey key = make_key();
  Cert cert = make_certificate(key.get(), common_name, keys_->cert.get(), keys_->key.get(),
                               [&](X509* c, X509V3_CTX& ctx) {
                                 add_extension(c, ctx, NID_basic_constraints, "critical,CA:FALSE");
                                 add_extension(c, ctx, NID_key_usage, "critical,digitalSignature");
                                 add_extension(c, ctx, NID_ext_key_usage, "serverAuth");
                                 add_extension(c, ctx, NID_authority_key_identifier, "keyid");
                                 if (!alt_names.empty()) {
                                   add_extension(c, ctx, NID_subject_alt_name, alt_names);
                                 }
                               });
  return TlsIdentity{.certificate_pem = to_pem(cert.get()), .private_key_pem = to_pem(key.get())};
}

const TestCa& shared_test_ca() {
  // Built on first use and kept until the process ends, so every identity issued from it chains to
  // the same root.
  static const TestCa ca("ZEPRA Shared Test CA");
  return ca;
}

void trust_shared_test_ca() {
  support::testing::set_extra_trusted_ca_pem(shared_test_ca().certificate_pem());
}

}  // namespace zepra::testing
