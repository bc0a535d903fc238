// Feeding a program that reads a FIFO, as it would read a pipe.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

// Writes `bytes` into the FIFO at `path` once a reader has opened it, then
// calls `beforeEnd` (if any) and closes it, which ends the reader's input.
// Throws when no reader comes within `seconds`, and when the reader stops
// reading before the last byte.
void FeedFifo(const std::filesystem::path& path, std::string_view bytes, int seconds,
              const std::function<void()>& beforeEnd = {});
