#include <gtest/gtest.h>

#include <cstring>

#include "scratch_folder.hpp"
#include "services/transfer_file.hpp"
#include "support/installer_file.hpp"
#include "support/win32/file_moves.hpp"
#include "support/win32/private_folder.hpp"
#include "support/win32/windows_api.hpp"

namespace zepra {
namespace {

namespace fs = std::filesystem;

std::span<const std::byte> as_bytes(const std::string& text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// Line ends of both kinds, a lone CR, Ctrl+Z and NUL: what a text mode would change.
const std::string kAwkwardBytes = std::string(
    "a\nb\r\nc\rd\x1a"
    "e\0f\r\n\r\n",
    15);

TEST(TransferFile, WritesAndReadsBytesUnchanged) {
  test::ScratchFolder scratch;
  const fs::path path = scratch.path() / L"daten ü.bin";
  auto created = services::TransferFile::create_new(path);
  ASSERT_TRUE(created) << created.error();
  ASSERT_TRUE(*created);
  auto& file = **created;
  ASSERT_TRUE(file.write_all(as_bytes(kAwkwardBytes)));
  ASSERT_TRUE(file.close());
  EXPECT_EQ(test::read_bytes(path), kAwkwardBytes);

  auto reader = services::TransferFile::open_for_reading(path);
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ(reader->size(), kAwkwardBytes.size());
  std::string back(64, '\0');
  auto got = reader->read(std::as_writable_bytes(std::span(back.data(), back.size())));
  ASSERT_TRUE(got);
  back.resize(*got);
  EXPECT_EQ(back, kAwkwardBytes);
}

TEST(TransferFile, CreateNewAnswersNothingForATakenName) {
  test::ScratchFolder scratch;
  const fs::path path = scratch.path() / "taken.part";
  test::write_bytes(path, "old");
  auto file = services::TransferFile::create_new(path);
  ASSERT_TRUE(file) << file.error();
  EXPECT_FALSE(file->has_value());
  EXPECT_EQ(test::read_bytes(path), "old");
}

TEST(TransferFile, AnOpenPartFileCanBeReadRenamedAndDeleted) {
  test::ScratchFolder scratch;
  const fs::path part = scratch.path() / "x.part";
  auto created = services::TransferFile::create_new(part);
  ASSERT_TRUE(created) << created.error();
  ASSERT_TRUE(*created);
  ASSERT_TRUE((*created)->write_all(as_bytes("12345")));
  // Another reader while we write.
  auto reader = services::TransferFile::open_for_reading(part);
  ASSERT_TRUE(reader) << reader.error();
  // A cancel removes the part file while the writer still holds it.
  const fs::path moved = scratch.path() / "y.part";
  ASSERT_TRUE(MoveFileExW(part.c_str(), moved.c_str(), 0)) << GetLastError();
  EXPECT_TRUE(DeleteFileW(moved.c_str())) << GetLastError();
}

TEST(MoveWithoutReplacing, NeverReplacesAnExistingFile) {
  test::ScratchFolder scratch;
  const fs::path from = scratch.path() / "a.part";
  const fs::path to = scratch.path() / "a.txt";
  test::write_bytes(from, "new");
  test::write_bytes(to, "kept");
  EXPECT_EQ(support::win32::move_without_replacing(from, to), false);
  EXPECT_EQ(test::read_bytes(to), "kept");
  EXPECT_EQ(test::read_bytes(from), "new");
  const fs::path free_name = scratch.path() / "a (2).txt";
  EXPECT_EQ(support::win32::move_without_replacing(from, free_name), true);
  EXPECT_EQ(test::read_bytes(free_name), "new");
  EXPECT_FALSE(fs::exists(from));
}

TEST(PrivateFolder, AccessListGrantsTheCurrentUserAlone) {
  // Checked on the descriptor itself: wine keeps no access lists on its files.
  auto text = support::win32::owner_only_descriptor();
  ASSERT_TRUE(text) << text.error();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(text->c_str(), SDDL_REVISION_1,
                                                                   &descriptor, nullptr));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  EXPECT_TRUE(control & SE_DACL_PROTECTED);
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
  ASSERT_TRUE(present && dacl != nullptr);
  ASSERT_EQ(dacl->AceCount, 1);
  void* ace = nullptr;
  ASSERT_TRUE(GetAce(dacl, 0, &ace));
  auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(allowed->Mask, static_cast<DWORD>(FILE_ALL_ACCESS));

  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<std::byte> user(size);
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
  CloseHandle(token);
  EXPECT_TRUE(EqualSid(&allowed->SidStart, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid));
  LocalFree(descriptor);
}

TEST(InstallerFile, WrittenIntoAFreshPrivateFolderWithItsExtension) {
  test::ScratchFolder scratch;
  const support::Installer exe{support::InstallerKind::kExe, "MZ\r\n\x1a\n" + kAwkwardBytes};
  const support::Installer msi{support::InstallerKind::kMsi, "\xd0\xcf\x11\xe0"};
  auto first = support::write_installer(exe, scratch.path());
  auto second = support::write_installer(msi, scratch.path());
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(second) << second.error();
  EXPECT_NE(first->directory, second->directory);
  for (const auto* written : {&*first, &*second}) {
    EXPECT_EQ(written->directory.parent_path(), scratch.path());
    EXPECT_EQ(written->file.parent_path(), written->directory);
  }
  EXPECT_EQ(first->file.extension(), ".exe");
  EXPECT_EQ(second->file.extension(), ".msi");
  EXPECT_EQ(test::read_bytes(first->file), exe.bytes);
  EXPECT_EQ(test::read_bytes(second->file), msi.bytes);
}

TEST(InstallerFile, DefaultTempRootIsTheUsersTemporaryFolder) {
  const fs::path root = support::default_temp_root();
  EXPECT_TRUE(root.is_absolute());
  EXPECT_EQ(fs::path(root).lexically_normal(), fs::temp_directory_path().lexically_normal() / "");
}

}  // namespace
}  // namespace zepra
