#include "shell/operation_limits.hpp"

#include <algorithm>

#include "support/utf8.hpp"

namespace zepra::shell {

namespace {
void cut(std::string& text, std::size_t max_bytes) {
  if (text.size() > max_bytes) text = std::string(support::cut_utf8(text, max_bytes));
}
}  // namespace

std::vector<state::OperationProgress> apply_operation_limits(
    std::vector<state::OperationProgress> operations) {
  if (operations.size() > kMaxOperations) operations.resize(kMaxOperations);
  for (auto& op : operations) {
    op.percent = std::min(op.percent, kMaxPercent);
    cut(op.title, kMaxTitleBytes);
    cut(op.stage, kMaxStageBytes);
    cut(op.detail, kMaxDetailBytes);
    if (op.current) cut(*op.current, kMaxCurrentBytes);
  }
  return operations;
}

}  // namespace zepra::shell
