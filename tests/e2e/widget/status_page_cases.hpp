#pragma once

// What the status page is sent in the end-to-end run, and what it must show
// for each.

#include <optional>
#include <string>
#include <vector>

#include "framework/json.hpp"
#include "state/records.hpp"

namespace zepra::e2e {

// Colours as the engine reports computed styles.
extern const std::string kNeutral;
extern const std::string kReachable;
extern const std::string kUnreachable;

// An operation as a page payload, every key present; a null `percent` leaves
// that key out.
fw::Json operation(const std::string& title, const std::string& stage, const fw::Json& current,
                   const fw::Json& percent);
state::OperationProgress stored(const std::string& title, const std::string& stage,
                                std::optional<std::string> current, std::uint8_t percent);

struct StatusCase {
  std::string name;
  fw::Json payload;
  std::string line;
  std::string detail;
  std::string dot;
};

struct Card {
  std::string title;
  std::string stage;
  std::string percent_label;
  double percent;
};

// Either stored through the real "sync_operations" body (which emits the
// stored list) or emitted as it is.
struct OperationsCase {
  std::string name;
  std::optional<std::vector<state::OperationProgress>> stored;
  fw::Json emitted;
  std::string count;
  std::vector<Card> cards;  // none: the empty placeholder
};

const std::vector<StatusCase>& status_cases();
const std::vector<OperationsCase>& operations_cases();

}  // namespace zepra::e2e
