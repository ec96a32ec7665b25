#pragma once

// The messages between the web-process extension and the program. Shared by
// both sides; plain constants, no GLib types.
namespace zepra::fw::bridge_protocol {

// Page call: parameters "(sbss)" = frame URI, main-frame flag, command, JSON
// arguments. Reply parameters "(bs)" = ok, JSON result or JSON failure text.
inline constexpr const char* kCall = "zepra.call";
inline constexpr const char* kCallSignature = "(sbss)";
inline constexpr const char* kReplySignature = "(bs)";

// The bare round trip: no parameters, an empty reply.
inline constexpr const char* kPing = "zepra.ping";

// File name of the extension module inside its directory.
inline constexpr const char* kModuleFile = "libzepra-bridge.so";

}  // namespace zepra::fw::bridge_protocol
