/*
 * Takes a picture of a window and measures it with ImageMagick's command-line programs. The window
 * is looked up by title over a short-lived X connection, and its numeric id is passed to import;
 * identify then reads size and colour count from the file. Both go through one helper that turns a
 * failed start or exit into an error.
 */
#include "window_capture.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <glib.h>

#include <cstdio>
#include <vector>

#include "x11_windows.hpp"

#undef Status  // Xlib's, which would hide ours

namespace zepra::e2e {

namespace {

// Runs a program without a shell; its standard output on success.
Result<std::string> run(std::vector<std::string> argv) {
  // These pointers borrow the strings in `argv`, which therefore must stay unchanged until the
  // spawn returns.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                    &err, &status, &error)) {
    std::string text = error->message;
    g_error_free(error);
    return fail(text);
  }
  std::string output = out ? out : "";
  std::string diagnostics = err ? err : "";
  g_free(out);
  g_free(err);
  // Starting the program is not enough: a non-zero exit or a signal also fails, with its error
  // output as the message.
  if (!g_spawn_check_wait_status(status, nullptr)) return fail(argv[0] + ": " + diagnostics);
  return output;
}

}  // namespace

Status capture_window(const std::string& title, const std::string& png_path) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return fail("no display");
  const ::Window window = find_titled(display, DefaultRootWindow(display), title);
  XCloseDisplay(display);
  if (!window) return fail("no window titled " + title);
  auto done = run({"import", "-window", std::to_string(window), png_path});
  if (!done) return fail(done.error());
  return {};
}

Result<ImageFacts> describe_image(const std::string& png_path) {
  auto text = run({"identify", "-format", "%w %h %k", png_path});
  if (!text) return fail(text.error());
  ImageFacts facts;
  if (std::sscanf(text->c_str(), "%d %d %ld", &facts.width, &facts.height, &facts.colours) != 3) {
    return fail("unexpected identify output: " + *text);
  }
  return facts;
}

}  // namespace zepra::e2e
