#include <filesystem>
#include <optional>
#include <span>

#include "services/download_target.hpp"
#include "services/texts.hpp"
#include "services/transfer_address.hpp"
#include "services/transfer_blocking.hpp"
#include "services/transfer_events.hpp"
#include "services/transfer_file_names.hpp"
#include "services/transfers.hpp"
#include "support/http_client.hpp"
#include "support/http_status.hpp"
#include "support/utf8_path.hpp"

namespace zepra::services {

namespace {

namespace fs = std::filesystem;
using support::HttpError;
using support::HttpErrorKind;
using support::HttpResponseHead;

// One download from the answer's head to its end. The head and body handlers run on
// the thread that sends the request.
class Download {
 public:
  Download(fw::App& app, state::DesktopState& state, std::string id, std::string name,
           std::uint64_t size, fs::path folder)
      : app_(app),
        state_(state),
        name_(std::move(name)),
        size_(size),
        folder_(std::move(folder)),
        progress_{.id = std::move(id),
                  .name = name_,
                  .direction = "download",
                  .transferred = 0,
                  .total = 0,
                  .status = "running",
                  .path = std::nullopt,
                  .error = std::nullopt} {}

  std::stop_token cancel_token() const { return token_.get_token(); }
  void stop() { token_.request_stop(); }

  // Registers the download and reserves its part file once the answer is a success.
  Status on_head(const HttpResponseHead& head) {
    if (!support::is_success_status(head.status)) {
      return fail_with(std::string(texts::kDownloadFailedPrefix) +
                       support::status_text(head.status) + ")");
    }
    progress_.total = head.content_length().value_or(size_);
    state_.register_transfer(progress_.id, token_);
    registered_ = true;
    auto reserved = on_blocking(app_, [&] { return reserve_download_target(folder_, name_); });
    if (!reserved) {
      unregister();
      return fail_with(reserved.error());
    }
    reserved_.emplace(std::move(*reserved));
    progress_.path = reserved_->target.string();
    return {};
  }

  // Each chunk is written whole before the next is taken, and announced once written.
  // The write happens on the receiving thread, which has nothing else to do meanwhile; a
  // hop to the blocking pool per chunk would cost two thread switches a chunk.
  Status on_chunk(std::span<const std::byte> chunk) {
    if (token_.stop_requested()) return fail_with(std::string(texts::kDownloadCancelled));
    auto written = reserved_->file.write_all(chunk);
    if (!written) return fail_with(written.error());
    progress_.transferred += chunk.size();
    emit_transfer_progress(app_, progress_);
    return {};
  }

  Result<std::string> finish(const std::expected<HttpResponseHead, HttpError>& sent) {
    if (!registered_) {
      // Nothing was created: the request failed, the answer was no success, or the
      // part file could not be made.
      return fail(failure_.value_or(sent ? std::string() : sent.error().text));
    }
    if (!sent) {
      const bool cancelled = sent.error().kind == HttpErrorKind::Cancelled;
      return abandon(failure_.value_or(cancelled ? std::string(texts::kDownloadCancelled)
                                                 : sent.error().text));
    }
    if (auto closed = on_blocking(app_, [&] { return reserved_->file.close(); }); !closed) {
      return abandon(closed.error());
    }
    unregister();
    auto moved = on_blocking(
        app_, [&] { return move_into_place(reserved_->part, reserved_->target, folder_, name_); });
    if (!moved) return fail(moved.error());  // the part file stays for the user to rescue
    progress_.path = moved->string();
    progress_.status = "completed";
    emit_transfer_progress(app_, progress_);
    return moved->string();
  }

 private:
  std::unexpected<std::string> fail_with(std::string text) {
    failure_ = text;
    return fail(std::move(text));
  }

  void unregister() {
    if (registered_) state_.unregister_transfer(progress_.id, token_);
    registered_ = false;
  }

  std::unexpected<std::string> abandon(std::string text) {
    unregister();
    (void)app_.runtime().run_blocking([&] {
      std::error_code ignored;
      fs::remove(reserved_->part, ignored);
    });
    return fail(std::move(text));
  }

  fw::App& app_;
  state::DesktopState& state_;
  std::string name_;
  std::uint64_t size_;
  fs::path folder_;
  state::TransferProgress progress_;
  std::stop_source token_;
  bool registered_ = false;
  std::optional<ReservedTarget> reserved_;
  std::optional<std::string> failure_;  // what a handler ended the request with
};

Result<std::string> run_download(fw::App& app, state::DesktopState& state,
                                 const TransferSettings& settings, const std::string& id,
                                 const std::string& url, const std::string& name,
                                 std::uint64_t size) {
  auto address = validate_transfer_url(url, settings.panel_host, app.context().product_name);
  if (!address) return fail(address.error());
  auto file_name = validate_file_name(name);
  if (!file_name) return fail(file_name.error());
  auto downloads = settings.downloads_folder();
  if (!downloads) return fail(texts::kNoDownloadsFolder);
  // The folder is named after the product.
  const fs::path folder = *downloads / support::path_from_utf8(app.context().product_name);
  if (auto made = on_blocking(app, [&] { return create_folder_with_parents(folder); }); !made) {
    return fail(made.error());
  }

  auto client = support::HttpClient::create();
  if (!client) return fail(client.error().text);
  Download download(app, state, id, *file_name, size, folder);
  // The token reaches the client too, so a cancel also ends a wait on a stalled server;
  // it can be cancelled only once the download is registered, after the head.
  // The run time's end stops it as a cancel would, so no worker outlasts it on a stall.
  std::stop_callback at_shutdown(app.runtime().shutdown_token(), [&download] { download.stop(); });
  const auto sent = client->send(
      {.url = address->href(),
       .on_head = [&](const HttpResponseHead& head) { return download.on_head(head); },
       .on_body = [&](std::span<const std::byte> chunk) { return download.on_chunk(chunk); }},
      download.cancel_token());
  return download.finish(sent);
}

}  // namespace

Result<std::string> download_file(fw::App& app, state::DesktopState& state,
                                  const TransferSettings& settings, const std::string& id,
                                  const std::string& url, const std::string& name,
                                  std::uint64_t size) {
  return run_download(app, state, settings, id, url, name, size);
}

Result<std::string> download_file(fw::App& app, state::DesktopState& state, const std::string& id,
                                  const std::string& url, const std::string& name,
                                  std::uint64_t size) {
  return run_download(app, state, default_transfer_settings(), id, url, name, size);
}

}  // namespace zepra::services
