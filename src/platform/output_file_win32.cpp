#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/output_file.h"
#include "platform/platform_error.h"
#include "platform/system_error_win32.h"
#include "platform/temporary_name.h"
#include "platform/wide_text_win32.h"

struct COutputFile::CHandle {
  HANDLE m_file = INVALID_HANDLE_VALUE;
  std::string m_temporaryPath;

  void RemoveTemporary() {
    DeleteFileW(WideText(m_temporaryPath).c_str());
    m_temporaryPath.clear();
  }
};

namespace {

// Every separator, the drive's colon included, so that `C:words.pdb`
// keeps its temporary file on drive C as well.
constexpr std::string_view kSeparators = "/\\:";

[[noreturn]] void Throw(const char* what, const std::string& path, DWORD error) {
  throw CPlatformError(DescribeFileFailure(what, path, DescribeSystemError(error)));
}

}  // namespace

COutputFile::COutputFile(std::string path)
    : m_handle(std::make_unique<CHandle>()), m_path(std::move(path)) {
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                         GetCurrentProcessId());
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    std::string candidate = TemporaryNameBeside(m_path, kSeparators, random());
    HANDLE file = CreateFileW(WideText(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      m_handle->m_file = file;
      m_handle->m_temporaryPath = std::move(candidate);
      return;
    }
    error = GetLastError();
  }
  Throw(kCreateFailure, m_path, error);
}

COutputFile::~COutputFile() {
  if (m_handle->m_file != INVALID_HANDLE_VALUE) CloseHandle(m_handle->m_file);
  if (!m_handle->m_temporaryPath.empty()) m_handle->RemoveTemporary();
}

void COutputFile::Write(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(m_handle->m_file, next, wanted, &written, nullptr))
      Throw(kWriteFailure, m_path, GetLastError());
    if (written == 0) Throw(kWriteFailure, m_path, ERROR_DISK_FULL);
    next += written;
    left -= written;
  }
}

// WriteFileGather wants page-aligned buffers and an unbuffered file, so
// the pieces go one call each.
void COutputFile::Write(std::span<const std::span<const std::uint8_t>> pieces) {
  for (const auto piece : pieces) Write(piece);
}

void COutputFile::Commit() {
  HANDLE file = m_handle->m_file;
  m_handle->m_file = INVALID_HANDLE_VALUE;
  // A failing close counts as a failed write, so the target is never
  // replaced by a short file.
  if (!CloseHandle(file)) {
    const DWORD error = GetLastError();
    m_handle->RemoveTemporary();
    Throw(kWriteFailure, m_path, error);
  }
  // One step that either leaves the old target or puts the new file in its
  // place.
  if (!MoveFileExW(WideText(m_handle->m_temporaryPath).c_str(), WideText(m_path).c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    m_handle->RemoveTemporary();
    Throw(kReplaceFailure, m_path, error);
  }
  m_handle->m_temporaryPath.clear();
}
