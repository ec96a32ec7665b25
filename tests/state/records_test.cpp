/*
 * Pins down the JSON form of the records in both directions: the exact text the writers give, and
 * what the readers accept, refuse and say when they refuse. A record can arrive as an object with
 * named fields or as an array in field order, and the two forms differ in their rules on missing
 * fields. Reading is largely checked through tables whose rows pair a JSON text with a part of the
 * expected message, an empty part meaning accepted.
 */
#include "state/records.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/quoted.hpp"

namespace zepra::state {
namespace {

// Holds the seven required fields and nothing else. It has to end with the closing brace, since
// required_with cuts off the last character to add more keys.
constexpr const char* kRequiredOnly =
    R"({"id":"op-1","kind":"backup","title":"Sicherung","status":"running","stage":"Packen",)"
    R"("detail":"","percent":5})";

TEST(RecordWriter, OperationWithOnlyRequiredFieldsWritesEveryKeyInOrderWithNulls) {
  // Wrapped in brackets because read_operations takes a list. The five optional fields are missing
  // here and come back out as null instead of being left out.
  auto op = read_operations(Json::parse(std::string("[") + kRequiredOnly + "]"));
  ASSERT_TRUE(op) << op.error();
  ASSERT_EQ(op->size(), 1u);
  EXPECT_EQ(serialize_operation_progress(op->front()),
            R"({"id":"op-1","kind":"backup","title":"Sicherung","status":"running",)"
            R"("stage":"Packen","detail":"","percent":5,"current":null,"completed":null,)"
            R"("total":null,"startedAt":null,"updatedAt":null})");
}

TEST(RecordWriter, FullOperationRoundTrips) {
  // Uses the limits: 255 is the largest u8 and 18446744073709551615, or 2^64 - 1, the largest u64.
  // A detour through double would round the latter to 2^64 and break the round trip.
  OperationProgress op{"i", "k", "t", "s", "st", "d", 255, "c", 1, 18446744073709551615ull, 3, 4};
  const auto text = serialize_operation_progress(op);
  EXPECT_EQ(text, R"({"id":"i","kind":"k","title":"t","status":"s","stage":"st","detail":"d",)"
                  R"("percent":255,"current":"c","completed":1,"total":18446744073709551615,)"
                  R"("startedAt":3,"updatedAt":4})");
  auto back = read_operation(Json::parse(text));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, op);
}

TEST(RecordWriter, OutgoingRecords) {
  EXPECT_EQ(serialize_server_status(ServerStatus{}), R"({"healthy":false,"detail":""})");
  TransferProgress upload{"t1", "a.zip", "upload", 10, 20, "running", std::nullopt, std::nullopt};
  EXPECT_EQ(serialize_transfer_progress(upload),
            R"({"id":"t1","name":"a.zip","direction":"upload","transferred":10,"total":20,)"
            R"("status":"running","path":null,"error":null})");
  EXPECT_EQ(serialize_selected_file({"0b0e", "x.txt", 7}),
            R"({"id":"0b0e","name":"x.txt","size":7})");
  std::vector<SelectedFile> two{{"a", "1", 1}, {"b", "2", 2}};
  EXPECT_EQ(to_json_text(to_json(two)),
            R"([{"id":"a","name":"1","size":1},{"id":"b","name":"2","size":2}])");
}

TEST(RecordWriter, TextsKeepUtf8AndUseStandardEscapes) {
  ServerStatus s{true, "Grüße \"ö\"\\\n\t\x01/€"};
  EXPECT_EQ(serialize_server_status(s),
            "{\"healthy\":true,\"detail\":\"Grüße \\\"ö\\\"\\\\\\n\\t\\u0001/€\"}");
}

// --- reading ------------------------------------------------------------------

struct ReadCase {
  // Becomes part of the test's name, so it has to be unique within its table and hold only
  // letters, digits or underscores.
  const char* name;
  const char* json;        // one record
  const char* error_part;  // empty: accepted
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
  return os << c.name << (*c.error_part ? " refused" : " accepted");
}

// Replaces the closing brace with a comma, the extra members and a new brace. A key already
// present may be given again: with "percent":255 the text holds percent twice, 5 and then 255, and
// the parser keeps the last.
std::string required_with(const std::string& extra) {
  std::string s = kRequiredOnly;
  s.pop_back();
  return s + "," + extra + "}";
}

class OperationReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(OperationReading, AcceptsOrRefusesWithTheReadersMessage) {
  const auto& c = GetParam();
  auto read = read_operation(Json::parse(c.json));
  if (std::string(c.error_part).empty()) {
    EXPECT_TRUE(read) << read.error();
  } else {
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(c.error_part), std::string::npos) << read.error();
  }
}

// The table rows hold bare pointers from c_str(), so these strings have to live for the whole run;
// locals would leave the rows dangling.
const std::string kPercent255 = required_with(R"("percent":255)");
const std::string kPercent256 = required_with(R"("percent":256)");
const std::string kPercentNeg = required_with(R"("percent":-1)");
const std::string kPercentHalf = required_with(R"("percent":50.5)");
// A number written with a fraction or an exponent is floating point to the parser, so 50.0 and 1e2
// are refused although their values are whole.
const std::string kPercentFloat = required_with(R"("percent":50.0)");
const std::string kPercentExp = required_with(R"("percent":1e2)");
const std::string kPercentText = required_with(R"("percent":"5")");
const std::string kPercentNull = required_with(R"("percent":null)");
const std::string kNestedUnknown = required_with(R"("extra":{"a":[1,{"b":null}]},"more":[[]])");
// Keys match by exact letter case, so startedat is an unknown key and its text value does no harm.
const std::string kLowerStartedAt = required_with(R"("startedat":"not a number")");
const std::string kMaxU64 = required_with(R"("completed":18446744073709551615)");
// One above the largest u64. The parser falls back to floating point for it, so the refusal is
// about the type and not about the range, as it is with 256 for a u8.
const std::string kOverU64 = required_with(R"("completed":18446744073709551616)");
const std::string kNegTotal = required_with(R"("total":-5)");
const std::string kCurrentNumber = required_with(R"("current":5)");
// Parsed as an integer of value 0, so it is not refused as a negative number.
const std::string kMinusZero = required_with(R"("updatedAt":-0)");

// Of several missing fields the first in field order is named: with just percent and detail given,
// that is id. A faulty field that is present comes before a missing one, so {"kind":7} complains
// about kind, not id. In array form the elements are read before the length counts, so ["i",3]
// fails on kind. Arrays also need an explicit null for an absent optional field: eleven elements
// are refused though the twelfth is optional.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperationReading,
    ::testing::Values(
        ReadCase{"RequiredOnly", kRequiredOnly, ""},
        ReadCase{"Percent255", kPercent255.c_str(), ""},
        ReadCase{"Percent256", kPercent256.c_str(), "invalid value: integer `256`, expected u8"},
        ReadCase{"PercentNegative", kPercentNeg.c_str(),
                 "invalid value: integer `-1`, expected u8"},
        ReadCase{"PercentFraction", kPercentHalf.c_str(), "wrong type: found floating point"},
        ReadCase{"PercentPointZero", kPercentFloat.c_str(), "wrong type: found floating point"},
        ReadCase{"PercentExponent", kPercentExp.c_str(), "wrong type: found floating point"},
        ReadCase{"PercentText", kPercentText.c_str(), "wrong type: found a string, expected u8"},
        ReadCase{"PercentNull", kPercentNull.c_str(), "field `percent`"},
        ReadCase{"NestedUnknownKeys", kNestedUnknown.c_str(), ""},
        ReadCase{"KeyCaseDiffers", kLowerStartedAt.c_str(), ""},
        ReadCase{
            "CapitalPercentIsUnknown",
            R"({"id":"a","kind":"k","title":"t","status":"s","stage":"g","detail":"d","Percent":5})",
            "missing field `percent` in struct OperationProgress"},
        ReadCase{"LargestU64", kMaxU64.c_str(), ""},
        ReadCase{"BeyondU64", kOverU64.c_str(), "wrong type"},
        ReadCase{"NegativeU64", kNegTotal.c_str(), "invalid value: integer `-5`, expected u64"},
        ReadCase{"CurrentNotText", kCurrentNumber.c_str(), "expected a string or null"},
        ReadCase{"MinusZeroIsZero", kMinusZero.c_str(), ""},
        ReadCase{"FirstMissingInTableOrder", R"({"percent":1,"detail":"d"})", "missing field `id`"},
        ReadCase{"PresentFaultBeforeMissing", R"({"kind":7})", "field `kind`"},
        ReadCase{"ArrayOfTwelve", R"(["i","k","t","s","g","d",7,null,null,null,null,null])", ""},
        ReadCase{"ArrayOfEleven", R"(["i","k","t","s","g","d",7,null,null,null,null])",
                 "invalid length 11, expected struct OperationProgress with 12 elements"},
        ReadCase{"ArrayOfThirteen", R"(["i","k","t","s","g","d",7,null,null,null,null,null,1])",
                 "too many elements for struct OperationProgress with 12 elements"},
        ReadCase{"ArrayNullInRequiredPlace",
                 R"(["i","k",null,"s","g","d",7,null,null,null,null,null])", "field `title`"},
        ReadCase{"ShortArrayWithFaultReportsTheFault", R"(["i",3])", "field `kind`"},
        ReadCase{"NotARecord", R"("text")",
                 "wrong type: found a string, expected struct OperationProgress"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the suite name because the table's tests are registered under the prefix
// Cases.
TEST(OperationReading, NullAndMissingOptionalGiveTheSameRecord) {
  auto missing = read_operation(Json::parse(kRequiredOnly));
  auto null = read_operation(Json::parse(required_with(R"("current":null)")));
  ASSERT_TRUE(missing && null);
  EXPECT_EQ(*missing, *null);
  EXPECT_FALSE(missing->current);
}

// The parser settles repeats before the reader sees them: title goes from "Sicherung" to "zweiter"
// and percent from 5 to 9.
TEST(OperationReading, RepeatedKeyInTheRequestTextKeepsItsLastValue) {
  auto read = read_operation(Json::parse(required_with(R"("title":"zweiter","percent":9)")));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->title, "zweiter");
  EXPECT_EQ(read->percent, 9);
}

TEST(OperationReading, AnObjectHoldingAKeyTwiceIsRefused) {
  // Only a value built in memory can hold a key twice; parsed text never does.
  Json object = Json::parse(kRequiredOnly);
  // Appends to the object's underlying list directly, past the lookup by key that would find the
  // first id. The reader thus meets id twice and must refuse instead of picking one.
  object.get_ref<Json::object_t&>().emplace_back("id", "again");
  auto read = read_operation(object);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "duplicate field `id` in struct OperationProgress");
}

struct GameCase {
  const char* name;
  const char* json;
  const char* error_part;
  // Expected count for accepted rows; for refused ones it is not compared.
  std::uint64_t players;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const GameCase& c) {
  return os << c.name << (*c.error_part ? " refused" : " accepted");
}

class GameReading : public ::testing::TestWithParam<GameCase> {};

TEST_P(GameReading, AcceptsOrRefuses) {
  const auto& c = GetParam();
  auto read = read_game(Json::parse(c.json));
  if (std::string(c.error_part).empty()) {
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->players, c.players);
  } else {
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(c.error_part), std::string::npos) << read.error();
  }
}

// players may be left out, both in an object and as the fourth array element, and then reads as 0.
// That does not make it nullable: an explicit null is refused, unlike for an operation's optional
// fields. Arrays of three or four elements pass, while the message for two still speaks of 4
// elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameReading,
    ::testing::Values(
        GameCase{"WithoutPlayers", R"({"name":"a","label":"A","state":"online"})", "", 0},
        GameCase{"WithPlayers", R"({"name":"a","label":"A","state":"online","players":12})", "",
                 12},
        GameCase{"PlayersNull", R"({"name":"a","label":"A","state":"x","players":null})",
                 "field `players` of struct GameEntry: wrong type: found null, expected u64", 0},
        GameCase{"ThreeTexts", R"(["a","A","online"])", "", 0},
        GameCase{"FourElements", R"(["a","A","online",3])", "", 3},
        GameCase{"TwoElements", R"(["a","A"])",
                 "invalid length 2, expected struct GameEntry with 4 elements", 0},
        GameCase{"FiveElements", R"(["a","A","x",1,2])",
                 "too many elements for struct GameEntry with 4 elements", 0},
        GameCase{"MissingState", R"({"name":"a","label":"A"})",
                 "missing field `state` in struct GameEntry", 0},
        GameCase{"NotARecord", "7", "expected struct GameEntry", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListReading, ListsAreArraysAndOneBadElementRefusesTheWhole) {
  auto empty = read_operations(Json::array());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  for (const char* not_a_list : {"{}", "null", "\"x\"", "3", "true"}) {
    auto read = read_games(Json::parse(not_a_list));
    ASSERT_FALSE(read) << not_a_list;
    EXPECT_NE(read.error().find("expected a list"), std::string::npos) << read.error();
  }

  // The two good operations are lost along with the bad third. The message describes the faulty
  // element but not its place in the list.
  Json ops = Json::array({Json::parse(kRequiredOnly), Json::parse(kRequiredOnly), "drei"});
  auto read = read_operations(ops);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "wrong type: found a string, expected struct OperationProgress");

  // The form is chosen for each element, so one list may mix arrays and objects.
  auto games = read_games(Json::parse(R"([["a","A","x"],{"name":"b","label":"B","state":"y"}])"));
  ASSERT_TRUE(games) << games.error();
  EXPECT_EQ(games->size(), 2u);
  EXPECT_EQ((*games)[1].name, "b");
}

TEST(ListReading, UmlautsArriveUnchanged) {
  auto read = read_games(Json::parse(R"([{"name":"größe","label":"Größe","state":"läuft"}])"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->front().state, "läuft");
}

}  // namespace
}  // namespace zepra::state

namespace zepra::state {
namespace {

// The per-form readers are reachable on their own; handed the other form or a
// scalar they refuse it by type instead of reading it as what it is not.
TEST(RecordForms, EachFormReaderRefusesAValueOfAnotherType) {
  const Json object = Json::parse(R"({"name":"a","label":"b","state":"c"})");
  const Json array = Json::parse(R"(["a","b","c"])");
  for (const Json& wrong : {object, Json(5), Json(nullptr)}) {
    auto op = read_operation_progress_from_array(wrong);
    ASSERT_FALSE(op);
    EXPECT_NE(op.error().find("expected struct OperationProgress"), std::string::npos)
        << op.error();
    auto game = read_game_entry_from_array(wrong);
    ASSERT_FALSE(game);
    EXPECT_NE(game.error().find("expected struct GameEntry"), std::string::npos) << game.error();
  }
  for (const Json& wrong : {array, Json("x"), Json(true)}) {
    auto op = read_operation_progress_from_object(wrong);
    ASSERT_FALSE(op);
    EXPECT_NE(op.error().find("wrong type"), std::string::npos) << op.error();
    auto game = read_game_entry_from_object(wrong);
    ASSERT_FALSE(game);
    EXPECT_NE(game.error().find("wrong type"), std::string::npos) << game.error();
  }
  // The same two values pass through their own readers, so the refusals above are due to the form
  // and not to bad content.
  EXPECT_TRUE(read_game_entry_from_object(object));
  EXPECT_TRUE(read_game_entry_from_array(array));
}

}  // namespace
}  // namespace zepra::state
