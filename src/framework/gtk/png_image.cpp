#include "framework/gtk/png_image.hpp"

#include <string>

namespace zepra::fw::gtk {

Result<GObjectPtr<GdkPixbuf>> decode_png(const std::vector<std::uint8_t>& png) {
  auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return fail("PNG images cannot be read here");
  GError* error = nullptr;
  const bool written = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &error) &&
                       gdk_pixbuf_loader_close(loader.get(), &error);
  if (!written) {
    std::string text = error ? error->message : "unreadable image";
    if (error) g_error_free(error);
    // A loader that failed mid-way still wants closing.
    gdk_pixbuf_loader_close(loader.get(), nullptr);
    return fail("icon: " + text);
  }
  GdkPixbuf* image = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!image) return fail("icon: no image in the data");
  return GObjectPtr<GdkPixbuf>::ref(image);
}

}  // namespace zepra::fw::gtk
