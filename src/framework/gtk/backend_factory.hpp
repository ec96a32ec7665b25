#pragma once
#include <memory>
#include "framework/backend.hpp"
namespace zepra::fw::gtk {
std::unique_ptr<Backend> make_gtk_backend();
}  // namespace zepra::fw::gtk
