#pragma once
// The length of an MP4 (or QuickTime) file in seconds, read from its movie
// header box without a decoder; 0 when the file cannot be read or has no
// such box. The browser build, which has no FFmpeg, times movies with it.
#include <string>

namespace platform {

double Mp4Duration(const std::string& file);

}  // namespace platform
