#include <cstddef>
#include <optional>
#include <stop_token>

#include "services/texts.hpp"
#include "services/transfer_address.hpp"
#include "services/transfer_blocking.hpp"
#include "services/transfer_events.hpp"
#include "services/transfer_file.hpp"
#include "services/transfer_file_names.hpp"
#include "services/transfers.hpp"
#include "services/upload_body.hpp"
#include "support/http_client.hpp"
#include "support/http_status.hpp"
#include "support/utf8_path.hpp"

namespace zepra::services {

namespace {

using support::HttpErrorKind;

std::expected<support::HttpResponseHead, support::HttpError> send_upload(
    const support::Url& address, std::uint64_t total, UploadBody& body, std::stop_token stop) {
  auto client = support::HttpClient::create();
  if (!client) return std::unexpected(client.error());
  return client->send({.method = support::HttpMethod::Put,
                       .url = address.href(),
                       .body = [&body](std::span<std::byte> buf) { return body.pull(buf); },
                       .content_length = total,
                       // The head decides the upload; a broken or endless answer body
                       // after a success must not turn it into a failure or a hang.
                       .stop_after_head = true},
                      std::move(stop));
}

}  // namespace

Status upload_file(fw::App& app, state::DesktopState& state, const TransferSettings& settings,
                   const std::string& id, const std::string& selection_id, const std::string& url) {
  auto address = validate_transfer_url(url, settings.panel_host, app.context().product_name);
  if (!address) return fail(address.error());
  const auto picked = state.take_selection(selection_id);
  if (!picked) return fail(texts::kSelectionUnknown);
  const std::filesystem::path path = support::path_from_utf8(*picked);
  auto name = local_file_name(path);
  if (!name) return fail(name.error());
  auto file = on_blocking(app, [&] { return TransferFile::open_for_reading(path); });
  if (!file) return fail(file.error());
  const auto total = on_blocking(app, [&] { return file->size(); });
  if (!total) return fail(total.error());

  std::stop_source token;
  state.register_transfer(id, token);
  state::TransferProgress progress{.id = id,
                                   .name = *name,
                                   .direction = "upload",
                                   .transferred = 0,
                                   .total = *total,
                                   .status = "running",
                                   .path = std::nullopt,
                                   .error = std::nullopt};
  // The run time's end stops it as a cancel would, so no worker outlasts it on a stall.
  std::stop_callback at_shutdown(app.runtime().shutdown_token(),
                                 [&token] { token.request_stop(); });
  UploadBody body(app, progress, *file, token.get_token());
  // The token also reaches the client, so a cancel ends a wait on a stalled server too.
  const auto head = send_upload(*address, *total, body, token.get_token());
  state.unregister_transfer(id, token);

  if (!head) {
    const auto kind = head.error().kind;
    if (kind == HttpErrorKind::Body || kind == HttpErrorKind::Cancelled) {
      return fail(texts::kUploadCancelled);
    }
    return fail(head.error().text);
  }
  if (!support::is_success_status(head->status)) {
    return fail(std::string(texts::kUploadFailedPrefix) + support::status_text(head->status) + ")");
  }
  progress.transferred = *total;
  progress.status = "completed";
  emit_transfer_progress(app, progress);
  return {};
}

Status upload_file(fw::App& app, state::DesktopState& state, const std::string& id,
                   const std::string& selection_id, const std::string& url) {
  return upload_file(app, state, default_transfer_settings(), id, selection_id, url);
}

}  // namespace zepra::services
