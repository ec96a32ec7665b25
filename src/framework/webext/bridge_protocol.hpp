#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The messages between the web-process extension and the program. Each call,
// reply and event batch is one flat string; shared by both sides, no GLib
// types.
namespace zepra::fw::bridge_protocol {

// Page call, one string:
//   frame URI '\n' main-frame flag ('1' or '0') document id '\n'
//   command as a JSON string '\n' arguments as JSON text
// The page's script writes the last two fields; the extension puts the first
// three, which page script cannot change, in front.
inline constexpr const char* kCall = "zepra.call";
// Reply to a call, one string: '1' (resolved) or '0' (rejected), then JSON.
inline constexpr char kReplyResolved = '1';
inline constexpr char kReplyRejected = '0';

// Program to page, one string: document id '\n' batch as JSON text,
// [[name, [payload, ...]], ...] in emission order. The extension hands it to
// the listening handlers of that document only.
inline constexpr const char* kEvents = "zepra.events";

// The bare round trip: no parameters, an empty reply.
inline constexpr const char* kPing = "zepra.ping";

// File name of the extension module inside its directory.
inline constexpr const char* kModuleFile = "libzepra-bridge.so";

// The part of a call the extension adds in front of what the page wrote.
inline std::string call_header(std::string_view frame_uri, bool main_frame,
                               std::uint64_t document) {
  std::string header;
  header.reserve(frame_uri.size() + 24);
  for (char c : frame_uri) {
    if (c == '\n') {
      header += "%0A";  // an address never holds one; never let it split the header
    } else {
      header += c;
    }
  }
  header += '\n';
  header += main_frame ? '1' : '0';
  header += std::to_string(document);
  header += '\n';
  return header;
}

}  // namespace zepra::fw::bridge_protocol
