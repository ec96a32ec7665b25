#pragma once

namespace zepra::fw::gtk {

// For benchmarks: `probe` runs on the loop thread each time a page's bare
// round trip (the bridge's ping, answered at once) arrives; null stops it.
void set_round_trip_probe(void (*probe)());

}  // namespace zepra::fw::gtk
