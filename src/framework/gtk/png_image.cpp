#include "framework/gtk/png_image.hpp"

#include <string>

#include "framework/gtk/texts.hpp"

namespace zepra::fw::gtk {

Result<GObjectPtr<GdkPixbuf>> decode_png(const std::vector<std::uint8_t>& png) {
  auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return fail(texts::kPngUnavailable);
  GError* error = nullptr;
  const bool written = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &error) &&
                       gdk_pixbuf_loader_close(loader.get(), &error);
  if (!written) {
    std::string text = error ? std::string(error->message) : std::string(texts::kUnreadableImage);
    if (error) g_error_free(error);
    // A loader that failed mid-way still wants closing.
    gdk_pixbuf_loader_close(loader.get(), nullptr);
    return fail(texts::icon_failure(text));
  }
  GdkPixbuf* image = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!image) return fail(texts::kNoImageInData);
  return GObjectPtr<GdkPixbuf>::ref(image);
}

}  // namespace zepra::fw::gtk
