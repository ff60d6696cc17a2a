// replaced by the frame library
