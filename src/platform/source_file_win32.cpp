#include <windows.h>

#include <algorithm>

#include "platform/platform_error.h"
#include "platform/source_file.h"
#include "platform/system_error_win32.h"
#include "platform/wide_text_win32.h"

struct CSourceFile::CHandle {
  HANDLE m_file = INVALID_HANDLE_VALUE;
};

namespace {

// The volume serial number and file index name one file, whatever path
// (another spelling, a different case, a hard link) led to it.
std::optional<CFileIdentity> IdentityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return CFileIdentity{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<CFileIdentity> IdentifyFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // No access rights are asked for: only the file's information is read,
  // which works even for a file that another program holds open. The
  // backup flag lets a directory be opened too.
  HANDLE file =
      CreateFileW(WideText(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const auto identity = IdentityOf(file);
  CloseHandle(file);
  return identity;
}

CPathKind KindOfPath(const std::string& path) {
  if (path.empty()) return CPathKind::kNothing;
  const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return CPathKind::kNothing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? CPathKind::kDirectory : CPathKind::kFile;
}

CSourceFile::CSourceFile() : m_handle(std::make_unique<CHandle>()) {}

CSourceFile::~CSourceFile() { Close(); }

bool CSourceFile::Open(const std::string& path) {
  Close();
  m_openFailure.clear();
  if (path.empty()) return false;
  // Raw bytes, no text-mode translation: the line reader applies the
  // text rules itself, so this build reads a source exactly like the
  // POSIX one. Without the backup flag a directory does not open, so it
  // counts as a missing source, as on POSIX.
  HANDLE file =
      CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    m_openFailure = DescribeSystemError(GetLastError());
    return false;
  }
  m_handle->m_file = file;
  m_path = path;
  return true;
}

bool CSourceFile::IsOpen() const { return m_handle->m_file != INVALID_HANDLE_VALUE; }

void CSourceFile::Close() {
  if (IsOpen()) {
    CloseHandle(m_handle->m_file);
    m_handle->m_file = INVALID_HANDLE_VALUE;
  }
}

std::optional<CFileIdentity> CSourceFile::Identity() const {
  if (!IsOpen()) return std::nullopt;
  return IdentityOf(m_handle->m_file);
}

bool CSourceFile::IsRegularFile() const {
  return IsOpen() && GetFileType(m_handle->m_file) == FILE_TYPE_DISK;
}

std::size_t CSourceFile::Read(std::uint8_t* buffer, std::size_t capacity) {
  if (!IsOpen()) return 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(m_handle->m_file, buffer, wanted, &got, nullptr)) {
    throw CPlatformError(DescribeFileFailure("Couldn't read the source file", m_path,
                                             DescribeSystemError(GetLastError())));
  }
  return got;
}

bool CSourceFile::SeekTo(std::uint64_t offset) {
  // Only a disk file can be read twice; a pipe or a device says no, and
  // the reader then keeps what it read itself.
  if (!IsOpen() || GetFileType(m_handle->m_file) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (SetFilePointerEx(m_handle->m_file, position, nullptr, FILE_BEGIN)) return true;
  throw CPlatformError(DescribeFileFailure("Couldn't read the source file", m_path,
                                           DescribeSystemError(GetLastError())));
}

// Read through a buffer, as it always was: a mapped view would need its own
// care for a file another program cuts short.
std::optional<std::span<const std::uint8_t>> CSourceFile::Mapped() { return std::nullopt; }
