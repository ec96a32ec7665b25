// Keeps this layer's library non-empty before any of its sources exists.
