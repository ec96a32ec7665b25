// Real windows of the GTK backend under Xvfb: a private window keeps its site
// data to itself even when it is the first window, which every later window
// would otherwise share a web process and network session with.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <string>

#include "folder_assets.hpp"
#include "framework/access.hpp"
#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "gtk_run.hpp"
#include "test_context.hpp"

namespace zepra::e2e {
namespace {

class NothingAllowed final : public fw::AccessTable {
 public:
  bool allows(const fw::CallOrigin&, std::string_view) const override { return false; }
};

constexpr const char* kTitle = "private windows end-to-end: ";

fw::WindowConfig window(const std::string& label, bool private_browsing) {
  fw::WindowConfig config = test_window(label, "index.html", kTitle + label, 300, 200);
  config.private_browsing = private_browsing;
  return config;
}

// Each window's title with whether its view is ephemeral; on the loop thread.
std::map<std::string, bool> ephemeral_views() {
  std::map<std::string, bool> found;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
    if (!child || !WEBKIT_IS_WEB_VIEW(child)) continue;
    const char* title = gtk_window_get_title(GTK_WINDOW(item->data));
    found[title ? title : ""] = webkit_web_view_is_ephemeral(WEBKIT_WEB_VIEW(child));
  }
  g_list_free(toplevels);
  return found;
}

TEST(PrivateWindowEndToEnd, WindowsAfterAPrivateFirstOneKeepTheirSiteData) {
  fw::AppContext ctx = test_context("example.zepra.private.e2e");
  ctx.windows = {window("first", true), window("second", false), window("third", false),
                 window("fourth", true)};
  ctx.access = std::make_shared<NothingAllowed>();
  ctx.assets = std::make_shared<FolderAssets>(ZEPRA_E2E_PAGES);

  std::map<std::string, bool> seen;
  fw::Builder builder;
  builder.on_setup([&](fw::App& app) -> Status {
    app.post_to_loop([&] {
      seen = ephemeral_views();
      app.exit(0);
    });
    return {};
  });
  auto code = run_on_gtk(builder, std::move(ctx));
  ASSERT_TRUE(code) << code.error();
  ASSERT_EQ(*code, 0);

  const std::string prefix = kTitle;
  EXPECT_EQ(seen, (std::map<std::string, bool>{{prefix + "first", true},
                                               {prefix + "second", false},
                                               {prefix + "third", false},
                                               {prefix + "fourth", true}}));
}

}  // namespace
}  // namespace zepra::e2e
