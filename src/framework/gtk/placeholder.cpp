// Keeps the layer library non-empty before any of its sources exist.
