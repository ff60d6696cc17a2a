// Anchor of the device core library; the areas add their sources beside it.
