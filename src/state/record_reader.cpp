/*
 * Reads records from parsed JSON by means of one field table per record type. A table entry pairs
 * a key with a function that checks the value and stores it in the record; from_object finds
 * entries by key, from_array by position, and both stop at the first fault and put the field's
 * name before its message. The public functions choose the table, the minimum array length and the
 * names used in messages.
 */
#include <array>
#include <bitset>
#include <limits>

#include "state/json_values.hpp"
#include "state/records.hpp"
#include "state/texts.hpp"

namespace zepra::state {

namespace {

// One row of a field table. The row's index is also the field's position in the array form, so
// reordering rows changes which arrays are accepted.
template <class R>
struct Field {
  std::string_view key;
  bool required;
  // A plain function pointer, which lets the tables be constexpr.
  Status (*read)(const Json& value, R& record);
};

// Passes a reader's error on, or moves its value into the field; on failure the field keeps what
// it had.
template <class T>
Status store(Result<T> read, T& into) {
  if (!read) return fail(std::move(read.error()));
  into = std::move(*read);
  return {};
}

// The member pointer is a template argument, not a parameter, so each field gets a function of its
// own whose address fits Field::read. The adapters below work the same way.
template <class R, std::string R::*M>
Status text(const Json& v, R& r) {
  return store(read_text(v), r.*M);
}

template <class R, std::optional<std::string> R::*M>
Status optional_text(const Json& v, R& r) {
  return store(read_optional_text(v), r.*M);
}

// The limit is the type's own maximum, so among integers only negative ones are refused.
template <class R, std::uint64_t R::*M>
Status u64(const Json& v, R& r) {
  return store(read_whole(v, std::numeric_limits<std::uint64_t>::max(), kU64), r.*M);
}

template <class R, std::optional<std::uint64_t> R::*M>
Status optional_u64(const Json& v, R& r) {
  return store(read_optional_whole(v, std::numeric_limits<std::uint64_t>::max(), kU64), r.*M);
}

template <class R, bool R::*M>
Status boolean(const Json& v, R& r) {
  return store(read_bool(v), r.*M);
}

// Written out by hand because the value is read as 64 bits and stored in 8. The limit of 255 makes
// the cast lossless: 255 is stored as it is, 256 is refused.
Status percent(const Json& v, OperationProgress& r) {
  auto n = read_whole(v, std::numeric_limits<std::uint8_t>::max(), kU8);
  if (!n) return fail(std::move(n.error()));
  r.percent = static_cast<std::uint8_t>(*n);
  return {};
}

using Op = OperationProgress;
// The optional fields may be left out of an object, but in an array their positions must be
// filled, with null for an absent value, since that form asks for all 12 elements.
constexpr std::array<Field<Op>, 12> kOperationFields{{
    {"id", true, &text<Op, &Op::id>},
    {"kind", true, &text<Op, &Op::kind>},
    {"title", true, &text<Op, &Op::title>},
    {"status", true, &text<Op, &Op::status>},
    {"stage", true, &text<Op, &Op::stage>},
    {"detail", true, &text<Op, &Op::detail>},
    {"percent", true, &percent},
    {"current", false, &optional_text<Op, &Op::current>},
    {"completed", false, &optional_u64<Op, &Op::completed>},
    {"total", false, &optional_u64<Op, &Op::total>},
    {"startedAt", false, &optional_u64<Op, &Op::started_at>},
    {"updatedAt", false, &optional_u64<Op, &Op::updated_at>},
}};

// The one optional field comes last because the array form may end before it; in any other
// position a short array would shift the fields after it. An explicit null for it is refused, as
// u64 takes numbers only.
constexpr std::array<Field<GameEntry>, 4> kGameFields{{
    {"name", true, &text<GameEntry, &GameEntry::name>},
    {"label", true, &text<GameEntry, &GameEntry::label>},
    {"state", true, &text<GameEntry, &GameEntry::state>},
    {"players", false, &u64<GameEntry, &GameEntry::players>},
}};

constexpr std::array<Field<ServerStatus>, 2> kServerStatusFields{{
    {"healthy", true, &boolean<ServerStatus, &ServerStatus::healthy>},
    {"detail", true, &text<ServerStatus, &ServerStatus::detail>},
}};

// Faults of present keys come first (in the object's order); missing keys are
// only looked at once every key has been read.
template <class R, std::size_t N>
Result<R> from_object(const Json& object, const std::array<Field<R>, N>& fields,
                      std::string_view record) {
  if (!object.is_object()) return fail(texts::wrong_type_message(object, record));
  R out{};
  // Marks the rows already met, both to refuse a repeated key and to find the missing ones
  // afterwards.
  std::bitset<N> seen;
  for (const auto& [key, value] : object.items()) {
    std::size_t i = 0;
    while (i < N && fields[i].key != key) ++i;
    // Keys without a row are skipped, their values unchecked, so an object may carry extra fields.
    if (i == N) continue;
    if (seen[i]) return fail(texts::duplicate_field_message(key, record));
    seen[i] = true;
    if (auto read = fields[i].read(value, out); !read) {
      return fail(texts::field_message(key, record, read.error()));
    }
  }
  // Goes in table order, so of several missing required keys the first row is the one reported.
  // Optional fields not seen keep the record's default.
  for (std::size_t i = 0; i < N; ++i) {
    if (fields[i].required && !seen[i])
      return fail(texts::missing_field_message(fields[i].key, record));
  }
  return out;
}

// Elements are read in order before the length is judged, so a faulty element
// is reported even in an array that is also too short.
template <class R, std::size_t N>
Result<R> from_array(const Json& array, const std::array<Field<R>, N>& fields,
                     std::size_t min_length, std::string_view record,
                     std::string_view expected_length) {
  if (!array.is_array()) return fail(texts::wrong_type_message(array, record));
  R out{};
  const std::size_t length = array.size();
  // The smaller of the two lengths bounds the loop: a short array is not read past its end, and
  // surplus elements are counted but not read.
  for (std::size_t i = 0; i < std::min(length, N); ++i) {
    if (auto read = fields[i].read(array[i], out); !read) {
      return fail(texts::field_message(fields[i].key, record, read.error()));
    }
  }
  if (length < min_length) return fail(texts::invalid_length_message(length, expected_length));
  if (length > N) return fail(texts::too_many_elements_message(length, expected_length));
  return out;
}

// All or nothing: the first faulty element ends the reading and its message becomes the list's,
// without the element's index. An empty array gives an empty vector.
template <class R>
Result<std::vector<R>> read_list(const Json& value, Result<R> (*read_one)(const Json&)) {
  if (!value.is_array()) return fail(texts::wrong_type_message(value, texts::kList));
  std::vector<R> out;
  out.reserve(value.size());
  for (const auto& element : value) {
    auto one = read_one(element);
    if (!one) return fail(std::move(one.error()));
    out.push_back(std::move(*one));
  }
  return out;
}

}  // namespace

Result<OperationProgress> read_operation_progress_from_object(const Json& value) {
  return from_object(value, kOperationFields, texts::kOperationRecord);
}

// The minimum equals the table size, so exactly 12 elements pass.
Result<OperationProgress> read_operation_progress_from_array(const Json& value) {
  return from_array(value, kOperationFields, kOperationFields.size(), texts::kOperationRecord,
                    texts::kOperationArray);
}

Result<GameEntry> read_game_entry_from_object(const Json& value) {
  return from_object(value, kGameFields, texts::kGameRecord);
}

Result<GameEntry> read_game_entry_from_array(const Json& value) {
  // Three elements cover the required fields, and players then stays 0; a fourth element sets it,
  // and a fifth is refused.
  return from_array(value, kGameFields, 3, texts::kGameRecord, texts::kGameArray);
}

// What is neither array nor object is refused by the object form, by type.
Result<OperationProgress> read_operation(const Json& value) {
  if (value.is_array()) return read_operation_progress_from_array(value);
  return read_operation_progress_from_object(value);
}

Result<GameEntry> read_game(const Json& value) {
  if (value.is_array()) return read_game_entry_from_array(value);
  return read_game_entry_from_object(value);
}

// Each element chooses its own form, so one list may mix objects and arrays.
Result<std::vector<OperationProgress>> read_operation_progress_list(const Json& value) {
  return read_list(value, &read_operation);
}

Result<std::vector<GameEntry>> read_game_entry_list(const Json& value) {
  return read_list(value, &read_game);
}

Result<ServerStatus> read_server_status(const Json& value) {
  if (value.is_array()) {
    return from_array(value, kServerStatusFields, 2, texts::kServerStatusRecord,
                      texts::kServerStatusArray);
  }
  return from_object(value, kServerStatusFields, texts::kServerStatusRecord);
}

}  // namespace zepra::state
