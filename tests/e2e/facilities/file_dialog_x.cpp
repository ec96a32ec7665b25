/*
 * Tests the file dialog with real GTK widgets, the test's own thread running the main loop.
 * pick_files blocks, so a worker calls it while the test pumps the loop, finds the chooser among
 * the toplevel windows and answers it with gtk_dialog_response. The worker stores the result in
 * picked_ and then sets answered_; the tests read picked_ only after they have seen that flag.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <thread>

#include "common/files.hpp"
#include "common/scratch_dir.hpp"
#include "framework/gtk/facilities/factories.hpp"
#include "framework/linux/main_loop.hpp"

namespace zepra::fw::gtk {
namespace {

using testing::pump_until;
using Picked = Result<std::optional<std::vector<std::filesystem::path>>>;

GtkFileChooserDialog* open_chooser() {
  GtkFileChooserDialog* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    // A dialog that exists but is not on screen, either not yet or no longer, does not count.
    if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) {
      found = GTK_FILE_CHOOSER_DIALOG(w->data);
    }
  }
  // The list is ours to free, the windows in it are not.
  g_list_free(windows);
  return found;
}

// The dialog's list of files (its only tree view).
GtkTreeView* file_list(GtkWidget* widget) {
  if (GTK_IS_TREE_VIEW(widget)) return GTK_TREE_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkTreeView* found = nullptr;
  // Unlike foreach, forall also reaches internal children, the parts a composite widget is built
  // from.
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer out) {
        auto** result = static_cast<GtkTreeView**>(out);
        // The first hit stays; the children after it are not searched.
        if (!*result) *result = file_list(child);
      },
      &found);
  return found;
}

std::vector<std::string> selection(GtkFileChooser* chooser) {
  std::vector<std::string> names;
  GSList* list = gtk_file_chooser_get_filenames(chooser);
  for (GSList* f = list; f; f = f->next) names.emplace_back(static_cast<char*>(f->data));
  // Both the list and its strings are ours to free; names holds copies.
  g_slist_free_full(list, g_free);
  return names;
}

class FileDialogX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    for (const char* name : {"a.txt", "b b.txt", "c.txt"}) {
      zepra::testing::write_file(folder_.path() / name, name);
    }
  }
  void TearDown() override {
    // A failed test must not leave the worker waiting for ever.
    if (worker_.joinable() && !answered_) {
      if (auto* chooser = open_chooser())
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
      pump_until([&] { return answered_.load(); });
    }
    // Destroying a thread that is still joinable would end the process.
    if (worker_.joinable()) worker_.join();
  }

  // Opens the dialog from a worker, as the program does, and waits on the
  // loop until it is on screen.
  GtkFileChooserDialog* pick_from_worker(OpenFilesRequest request, std::stop_token stop = {}) {
    // The request and the stop token are captured by value, because this method returns while the
    // worker is still waiting.
    worker_ = std::thread([this, request, stop] {
      picked_ = dialog_->pick_files(request, stop);
      // Published with the answer, so the loop thread may read it.
      answered_ = true;
      // Setting an atomic wakes nobody; a loop asleep in the default context needs this to look at
      // the flag again.
      g_main_context_wakeup(nullptr);
    });
    GtkFileChooserDialog* chooser = nullptr;
    // If no dialog shows up before the pump gives up, chooser stays null, hence the check in each
    // test.
    pump_until([&] { return (chooser = open_chooser()) != nullptr; });
    return chooser;
  }

  std::unique_ptr<FileDialog> dialog_ = make_linux_file_dialog();
  zepra::testing::ScratchDir folder_;
  std::thread worker_;
  Picked picked_;
  std::atomic<bool> answered_ = false;
};

TEST_F(FileDialogX, ChosenFilesComeBackToTheWorkerInOrder) {
  auto* chooser = pick_from_worker({"Dateien hochladen", true});
  ASSERT_NE(chooser, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(chooser)), "Dateien hochladen");
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(chooser)));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)), GTK_FILE_CHOOSER_ACTION_OPEN);

  // As a user would: open the folder, select every file in the list.
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder_.path().c_str());
  GtkTreeView* list = file_list(GTK_WIDGET(chooser));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(pump_until([&] {
    GtkTreeModel* model = gtk_tree_view_get_model(list);
    // The folder is loaded while the loop runs; selecting before all three rows are there would
    // miss files.
    return model && gtk_tree_model_iter_n_children(model, nullptr) == 3;
  }));
  gtk_tree_selection_select_all(gtk_tree_view_get_selection(list));
  ASSERT_EQ(selection(GTK_FILE_CHOOSER(chooser)).size(), 3u);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);

  ASSERT_TRUE(pump_until([&] { return answered_.load(); }));
  ASSERT_TRUE(picked_);
  ASSERT_TRUE(picked_->has_value());
  const auto& dir = folder_.path();
  // One star takes the optional out of the Result, the second the list out of the optional. The
  // name with a space must come back as it was written.
  EXPECT_EQ(**picked_,
            (std::vector<std::filesystem::path>{dir / "a.txt", dir / "b b.txt", dir / "c.txt"}));
}

TEST_F(FileDialogX, SingleChoiceWhenMultipleIsOff) {
  auto* chooser = pick_from_worker({"Datei", false});
  ASSERT_NE(chooser, nullptr);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(chooser)));
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(pump_until([&] { return answered_.load(); }));
}

// Both ways out are a success without a value, not an error, so picked_ itself must hold and its
// optional must be empty.
TEST_F(FileDialogX, CancelledOrClosedDialogAnswersNothingChosen) {
  for (gint response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_DELETE_EVENT}) {
    auto* chooser = pick_from_worker({"Dateien", true});
    ASSERT_NE(chooser, nullptr);
    gtk_dialog_response(GTK_DIALOG(chooser), response);
    ASSERT_TRUE(pump_until([&] { return answered_.load(); }));
    // The next turn assigns a new thread to worker_, and assigning over a joinable one would end
    // the process.
    worker_.join();
    ASSERT_TRUE(picked_) << response;
    EXPECT_FALSE(picked_->has_value()) << response;
    // Left set, the flag would let the next turn read its answer before there is one.
    answered_ = false;
    // A dialog still on screen could be taken for the next turn's new one.
    ASSERT_TRUE(pump_until([] { return open_chooser() == nullptr; })) << "the dialog is gone";
  }
}

TEST_F(FileDialogX, AStopLetsTheWorkerGoWhileTheDialogIsOpen) {
  std::stop_source ending;
  auto* chooser = pick_from_worker({"x", true}, ending.get_token());
  ASSERT_NE(chooser, nullptr);
  // The dialog gets no response here; the stop alone has to bring pick_files back, with nothing
  // chosen.
  ending.request_stop();
  ASSERT_TRUE(pump_until([&] { return answered_.load(); }));
  ASSERT_TRUE(picked_);
  EXPECT_FALSE(picked_->has_value());
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);  // a late answer harms nothing
  // The condition never holds, so this just runs the loop for 200 ms, to let the late answer take
  // effect while the fixture is still alive.
  pump_until([] { return false; }, std::chrono::milliseconds(200));
}

// The dialog's answer comes through the loop, so a pick_files that waited inside a loop callback
// would block the very thread it waits for. It has to return an error at once.
TEST_F(FileDialogX, OnTheLoopItRefusesInsteadOfWaitingForever) {
  Picked on_loop;
  bool ran = false;
  auto* args = new std::tuple<FileDialog*, Picked*, bool*>(dialog_.get(), &on_loop, &ran);
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto [dialog, out, flag] = *static_cast<std::tuple<FileDialog*, Picked*, bool*>*>(data);
        *out = dialog->pick_files({"x", true}, {});
        *flag = true;
        // The callback runs once, as it removes its source, so the tuple is freed exactly once.
        delete static_cast<std::tuple<FileDialog*, Picked*, bool*>*>(data);
        return G_SOURCE_REMOVE;
      },
      args);
  ASSERT_TRUE(pump_until([&] { return ran; }));
  EXPECT_EQ(on_loop, fail("the file dialog cannot be waited for on the event loop thread"));
}

}  // namespace
}  // namespace zepra::fw::gtk
