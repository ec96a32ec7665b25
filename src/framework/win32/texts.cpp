#include "framework/win32/texts.hpp"

#include "support/win32/windows_api.hpp"

namespace zepra::fw::win32::texts {

std::string shell_execute_error_text(std::intptr_t code) {
  switch (code) {
    case 0:
      return "the system is out of memory or resources";
    case ERROR_FILE_NOT_FOUND:
      return "the specified file was not found";
    case ERROR_PATH_NOT_FOUND:
      return "the specified path was not found";
    case ERROR_BAD_FORMAT:
      return "the .exe file is invalid";
    case SE_ERR_ACCESSDENIED:
      return "the operating system denied access to the specified file";
    case SE_ERR_ASSOCINCOMPLETE:
      return "the file name association is incomplete or invalid";
    case SE_ERR_DDEBUSY:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDETIMEOUT:
      return "the DDE transaction could not be completed";
    case SE_ERR_DLLNOTFOUND:
      return "the specified DLL was not found";
    case SE_ERR_NOASSOC:
      return "there is no application associated with the given file name extension";
    case SE_ERR_OOM:
      return "there was not enough memory to complete the operation";
    case SE_ERR_SHARE:
      return "a sharing violation occurred";
    default:
      return "the shell could not start the file (code " + std::to_string(code) + ")";
  }
}

}  // namespace zepra::fw::win32::texts
