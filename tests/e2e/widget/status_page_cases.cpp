/*
 * Supplies the inputs and expected texts for checks of a server status and a list of running
 * operations. Two builders make operations, one as JSON that may hold wrong types, the other as
 * the typed stored form. The two tables pair such inputs with the heading, counter, rows or colour
 * they should lead to, and are built once, on the first call.
 */
#include "status_page_cases.hpp"

namespace zepra::e2e {

using fw::Json;
using state::OperationProgress;

const std::string kNeutral = "rgb(246, 199, 96)";
const std::string kReachable = "rgb(57, 217, 138)";
const std::string kUnreachable = "rgb(255, 99, 117)";

// `current` and `percent` are plain JSON, so a case can pass null, a text or a number out of
// range.
Json operation(const std::string& title, const std::string& stage, const Json& current,
               const Json& percent) {
  Json op = {{"id", "op-" + title}, {"kind", "backup"},   {"title", title},
             {"status", "running"}, {"stage", stage},     {"detail", "Details"},
             {"percent", percent},  {"current", current}, {"completed", nullptr},
             {"total", nullptr},    {"startedAt", 1},     {"updatedAt", 2}};
  // A null percent stands for a missing key, while a null `current` stays in the object as an
  // explicit null.
  if (percent.is_null()) op.erase("percent");
  return op;
}

// The percent type can exceed 100 but holds no negative, fractional or text value; those cases
// need operation() instead.
OperationProgress stored(const std::string& title, const std::string& stage,
                         std::optional<std::string> current, std::uint8_t percent) {
  OperationProgress op;
  op.id = "op-" + title;
  op.kind = "restart";
  op.title = title;
  op.status = "running";
  op.stage = stage;
  op.percent = percent;
  op.current = std::move(current);
  return op;
}

// An empty or non-text detail gives way to a standard sentence, a null status counts as
// unreachable, and markup is expected back literally, as text.
const std::vector<StatusCase>& status_cases() {
  static const std::vector<StatusCase> cases = {
      {"reachable without detail",
       {{"healthy", true}, {"detail", ""}},
       "Server erreichbar",
       "Die Verbindung funktioniert.",
       kReachable},
      {"unreachable without detail",
       {{"healthy", false}, {"detail", ""}},
       "Server nicht erreichbar",
       "Die Statusprüfung ist fehlgeschlagen.",
       kUnreachable},
      {"reachable with detail",
       {{"healthy", true}, {"detail", "HTTP 200 in 12 ms"}},
       "Server erreichbar",
       "HTTP 200 in 12 ms",
       kReachable},
      {"no status at all", nullptr, "Server nicht erreichbar",
       "Die Statusprüfung ist fehlgeschlagen.", kUnreachable},
      {"reachable, detail not a text",
       {{"healthy", true}, {"detail", 7}},
       "Server erreichbar",
       "Die Verbindung funktioniert.",
       kReachable},
      {"markup in the detail",
       {{"healthy", false}, {"detail", "<b>Zeitüberschreitung</b> &amp;"}},
       "Server nicht erreichbar",
       "<b>Zeitüberschreitung</b> &amp;",
       kUnreachable},
  };
  return cases;
}

const std::vector<OperationsCase>& operations_cases() {
  // Stage and current are joined by a dot in the expected row; where one of them is empty or null,
  // the other stands alone without the dot.
  const auto one_running = [](const std::string& name) {
    return OperationsCase{name,
                          std::nullopt,
                          Json::array({operation("Backup", "Packen", "welt.zip", 30)}),
                          "1 aktiv",
                          {{"Backup", "Packen · welt.zip", "30%", 30}}};
  };
  // For payloads that are not a list of operations, or an empty list: no rows are expected and the
  // counter reads zero.
  const auto none = [](const std::string& name, Json payload) {
    return OperationsCase{name, std::nullopt, std::move(payload), "0 aktiv", {}};
  };
  // Percent is limited to 0 to 100, so 150 gives 100 and -5 gives 0; the text "42.5" counts as
  // 42.5, while "viel" or a missing value gives 0. An empty title becomes "Serveraktion". The
  // order matters when the cases run in turn on one page: a running operation precedes each later
  // empty result, so a payload that was merely ignored would leave "1 aktiv" standing.
  static const std::vector<OperationsCase> cases = {
      {"stored",
       std::vector{stored("Sicherung", "Kopieren", "welt.zip", 40),
                   stored("", "Start", std::nullopt, 150), stored("<i>Neustart</i>", "", "", 0)},
       nullptr,
       "3 aktiv",
       {{"Sicherung", "Kopieren · welt.zip", "40%", 40},
        {"Serveraktion", "Start", "100%", 100},
        {"<i>Neustart</i>", "", "0%", 0}}},
      {"percent out of range or no number",
       std::nullopt,
       Json::array(
           {operation("Zu viel", "Fertig", nullptr, 150), operation("Minus", "", "Datei.txt", -5),
            operation("Text", "Warten", nullptr, "viel"),
            operation("Zahl als Text", "Laden", "Teil 2", "42.5"),
            operation("Bruch", "", "", 12.75), operation("Ohne Angabe", "", nullptr, nullptr),
            operation("", "<b>Stufe</b>", "<a href=\"x\">y</a>", 100)}),
       "7 aktiv",
       {{"Zu viel", "Fertig", "100%", 100},
        {"Minus", "Datei.txt", "0%", 0},
        {"Text", "Warten", "0%", 0},
        {"Zahl als Text", "Laden · Teil 2", "42.5%", 42.5},
        {"Bruch", "", "12.75%", 12.75},
        {"Ohne Angabe", "", "0%", 0},
        {"Serveraktion", "<b>Stufe</b> · <a href=\"x\">y</a>", "100%", 100}}},
      none("an object", Json{{"operations", Json::array({operation("A", "B", "C", 50)})}}),
      one_running("one running before a text"),
      none("a text", "3"),
      one_running("one running before a number"),
      none("a number", 2),
      one_running("one running before null"),
      none("null", nullptr),
      one_running("one running before an empty list"),
      none("an empty list", Json::array()),
  };
  return cases;
}

// What the driver saw; written by the driver task before it ends the run.

}  // namespace zepra::e2e
