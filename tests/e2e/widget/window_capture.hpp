#pragma once

#include <string>

#include "support/result.hpp"

namespace zepra::e2e {

struct ImageFacts {
  int width = 0;
  int height = 0;
  long colours = 0;  // distinct colours: a blank capture has one
};

// Writes a PNG of the X window titled `title` on the current display, with
// ImageMagick's import.
Status capture_window(const std::string& title, const std::string& png_path);

Result<ImageFacts> describe_image(const std::string& png_path);

}  // namespace zepra::e2e
