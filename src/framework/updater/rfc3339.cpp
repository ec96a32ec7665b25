#include "framework/updater/rfc3339.hpp"

#include <cstddef>

#include "support/ascii.hpp"

namespace zepra::fw {
namespace {

bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!support::is_ascii_digit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

bool at(std::string_view text, std::size_t index, char c) {
  return index < text.size() && text[index] == c;
}

}  // namespace

bool is_rfc3339_date_time(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(text, 0, 4, year) || !at(text, 4, '-') || !digits(text, 5, 2, month) ||
      !at(text, 7, '-') || !digits(text, 8, 2, day)) {
    return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
  if (!(at(text, 10, 'T') || at(text, 10, 't'))) return false;
  if (!digits(text, 11, 2, hour) || !at(text, 13, ':') || !digits(text, 14, 2, minute) ||
      !at(text, 16, ':') || !digits(text, 17, 2, second)) {
    return false;
  }
  // 60 is a leap second.
  if (hour > 23 || minute > 59 || second > 60) return false;
  std::size_t i = 19;
  if (at(text, i, '.')) {
    const std::size_t first = ++i;
    while (i < text.size() && support::is_ascii_digit(text[i])) ++i;
    if (i == first) return false;
  }
  if (at(text, i, 'Z') || at(text, i, 'z')) return i + 1 == text.size();
  if (!(at(text, i, '+') || at(text, i, '-'))) return false;
  int offset_hour = 0, offset_minute = 0;
  if (!digits(text, i + 1, 2, offset_hour) || !at(text, i + 3, ':') ||
      !digits(text, i + 4, 2, offset_minute)) {
    return false;
  }
  return offset_hour <= 23 && offset_minute <= 59 && i + 6 == text.size();
}

}  // namespace zepra::fw
