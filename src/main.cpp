#include <string>
#include <vector>

#include "framework/gtk/backend_factory.hpp"
#include "shell/run.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return zepra::shell::run(zepra::fw::gtk::make_gtk_backend(), std::move(args));
}
