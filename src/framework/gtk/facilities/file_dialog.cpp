#include <gtk/gtk.h>

#include <chrono>
#include <future>

#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/main_context.hpp"
#include "framework/gtk/texts.hpp"

namespace zepra::fw::gtk {

namespace {

using Picked = Result<std::optional<std::vector<std::filesystem::path>>>;

struct DialogJob {
  OpenFilesRequest request;
  std::promise<Picked> done;
};

std::vector<std::filesystem::path> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::filesystem::path> paths;
  GSList* files = gtk_file_chooser_get_files(chooser);
  for (GSList* f = files; f; f = f->next) {
    // Files from a portal are local paths too; anything without one (a
    // remote location) cannot be opened as a file and is left out.
    if (gchar* path = g_file_get_path(G_FILE(f->data))) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_slist_free_full(files, g_object_unref);
  return paths;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* job = static_cast<DialogJob*>(data);
  if (response == GTK_RESPONSE_ACCEPT) {
    job->done.set_value(chosen_paths(GTK_FILE_CHOOSER(dialog)));
  } else {
    job->done.set_value(std::nullopt);
  }
  delete job;
  g_object_unref(dialog);
}

void open_dialog(DialogJob* job) {
  const char* title = job->request.title.empty() ? nullptr : job->request.title.c_str();
  // The native form: a desktop portal's dialog where one is present, GTK's
  // own otherwise.
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title, nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), job->request.multiple);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), job);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

class NativeFileDialog final : public FileDialog {
 public:
  Picked pick_files(const OpenFilesRequest& request, std::stop_token stop) override {
    // The answer comes through the loop; waiting for it there would never end.
    if (on_main_context()) return fail(texts::kFileDialogOnLoop);
    auto* job = new DialogJob{request, {}};
    auto answer = job->done.get_future();
    // Always queued, never run here: GTK belongs to the loop thread.
    post_to_main_context([job] { open_dialog(job); });
    // The loop may end with the dialog open; the run time's end then lets the
    // worker go as if the user had cancelled.
    while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      if (stop.stop_requested()) return std::nullopt;
    }
    return answer.get();
  }
};

}  // namespace

std::unique_ptr<FileDialog> make_linux_file_dialog() {
  return std::make_unique<NativeFileDialog>();
}

}  // namespace zepra::fw::gtk
