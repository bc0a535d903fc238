/*
 * Keeps bytes in a temporary file that the system deletes when its only handle closes. Each
 * transfer carries its own offset in an OVERLAPPED, so Append and ReadAt never rely on where the
 * other left the file pointer. A failed system call leaves as a CPlatformError with the system's
 * reason.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "platform/spool_file.h"
#include "platform/system_error_win32.h"
#include "platform/wide_text_win32.h"

struct CSpoolFile::CHandle {
  HANDLE m_file = INVALID_HANDLE_VALUE;
};

namespace {

constexpr const char* kSpoolFailure =
    "Couldn't make a temporary file to read the piped source in the temporary folder";

[[noreturn]] void Throw(DWORD error) {
  throw CPlatformError(std::string(kSpoolFailure) + ": " + DescribeSystemError(error));
}

// Splits the offset into two 32-bit halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

}  // namespace

// Deleted by the system once closed, so that nothing is left behind.
CSpoolFile::CSpoolFile() : m_handle(std::make_unique<CHandle>()) {
  std::vector<wchar_t> folder(MAX_PATH + 1);
  if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0) Throw(GetLastError());
  std::vector<wchar_t> name(MAX_PATH + 1);
  if (GetTempFileNameW(folder.data(), L"plx", 0, name.data()) == 0) Throw(GetLastError());
  // GetTempFileNameW has already created an empty file under this name, hence CREATE_ALWAYS, which
  // accepts an existing file. Share mode 0 keeps others from opening it meanwhile.
  m_handle->m_file =
      CreateFileW(name.data(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (m_handle->m_file == INVALID_HANDLE_VALUE) {
    // Saved first, because DeleteFileW may overwrite the last error.
    const DWORD error = GetLastError();
    DeleteFileW(name.data());
    Throw(error);
  }
}

CSpoolFile::~CSpoolFile() {
  if (m_handle->m_file != INVALID_HANDLE_VALUE) CloseHandle(m_handle->m_file);
}

void CSpoolFile::Append(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile counts in a 32-bit DWORD, so a step takes at most 1 GiB; 3 GiB go out in three or
    // more rounds.
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    OVERLAPPED at = At(m_size + done);
    DWORD written = 0;
    if (!WriteFile(m_handle->m_file, bytes.data() + done, wanted, &written, &at))
      Throw(GetLastError());
    if (written == 0) Throw(ERROR_DISK_FULL);
    done += written;
  }
  m_size += bytes.size();
}

std::size_t CSpoolFile::ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t capacity) {
  // With an OVERLAPPED, ReadFile fails at the end of the file rather than returning zero bytes, so
  // the end is settled here.
  if (offset >= m_size) return 0;
  const auto wanted = static_cast<DWORD>(
      std::min<std::uint64_t>({capacity, m_size - offset, std::uint64_t{1} << 30}));
  OVERLAPPED at = At(offset);
  DWORD got = 0;
  if (!ReadFile(m_handle->m_file, buffer, wanted, &got, &at)) Throw(GetLastError());
  return got;
}
