#include "framework/gtk/facilities/factories.hpp"
#include "framework/unavailable.hpp"

// Stand-ins until the real Linux facilities land; each file of the real ones
// replaces its function here.
namespace zepra::fw::gtk {

std::unique_ptr<FileDialog> make_linux_file_dialog() {
  return unavailable_file_dialog("file dialogs are not available yet");
}

}  // namespace zepra::fw::gtk
