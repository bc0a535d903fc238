#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/platform_error.h"
#include "platform/system_error_win32.h"
#include "platform/temporary_name.h"
#include "platform/wide_text_win32.h"

struct COutputFile::CHandle {
  HANDLE m_file = INVALID_HANDLE_VALUE;
  // Standard output is the process's, not ours to close.
  bool m_borrowed = false;
  // The file the temporary one replaces, empty for a stream.
  std::string m_replacedPath;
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

COutputTarget TargetOrThrow(const std::string& path) {
  auto target = FindOutputTarget(path);
  if (!target) throw CPlatformError(target.Fault());
  return std::move(*target);
}

}  // namespace

COutputFile::COutputFile(const std::string& path) : COutputFile(TargetOrThrow(path)) {}

COutputFile::COutputFile(const COutputTarget& target)
    : m_handle(std::make_unique<CHandle>()), m_path(target.m_given) {
  switch (target.m_kind) {
    case COutputKind::kStandardOutput:
      m_handle->m_file = GetStdHandle(STD_OUTPUT_HANDLE);
      m_handle->m_borrowed = true;
      return;
    case COutputKind::kStream:
      OpenStream(target.m_path);
      return;
    case COutputKind::kNewFile:
    case COutputKind::kFile:
      CreateTemporaryBeside(target.m_path);
      return;
  }
}

// A device (NUL, CON) or a pipe takes the bytes as they come: a file moved
// over its name would fail, or hide it.
void COutputFile::OpenStream(const std::string& path) {
  HANDLE file =
      CreateFileW(WideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Throw(kOpenFailure, m_path, GetLastError());
  m_handle->m_file = file;
}

void COutputFile::CreateTemporaryBeside(const std::string& replaced) {
  m_handle->m_replacedPath = replaced;
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                         GetCurrentProcessId());
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    std::string candidate = TemporaryNameBeside(replaced, kSeparators, random());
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
  if (m_handle->m_file != INVALID_HANDLE_VALUE && !m_handle->m_borrowed)
    CloseHandle(m_handle->m_file);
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
  if (m_handle->m_borrowed) return;
  // A failing close counts as a failed write, so the target is never
  // replaced by a short file.
  if (!CloseHandle(file)) {
    const DWORD error = GetLastError();
    if (!m_handle->m_temporaryPath.empty()) m_handle->RemoveTemporary();
    Throw(kWriteFailure, m_path, error);
  }
  if (m_handle->m_temporaryPath.empty()) return;
  // One step that either leaves the old target or puts the new file in its
  // place.
  if (!MoveFileExW(WideText(m_handle->m_temporaryPath).c_str(),
                   WideText(m_handle->m_replacedPath).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    m_handle->RemoveTemporary();
    Throw(kReplaceFailure, m_path, error);
  }
  m_handle->m_temporaryPath.clear();
}
