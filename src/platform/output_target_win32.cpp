#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <vector>

#include "platform/file_name.h"
#include "platform/output_target.h"
#include "platform/platform_error.h"
#include "platform/system_error_win32.h"
#include "platform/temporary_name.h"
#include "platform/wide_text_win32.h"

namespace {

// The refusal of a target that no write may go to, and why.
CFault Refusal(const std::string& path, const std::string& reason) {
  return {DescribeFileFailure(kWriteFailure, path, reason)};
}

CFault GiveAFile(const std::string& path, std::string_view what) {
  return Refusal(path, "it is " + std::string(what) + ", not a file");
}

std::size_t NameStart(const std::string& path) {
  const auto separator = path.find_last_of("/\\:");
  return separator == std::string::npos ? 0 : separator + 1;
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

class CHandleCloser {
 public:
  explicit CHandleCloser(HANDLE handle) : m_handle(handle) {}
  ~CHandleCloser() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  }
  CHandleCloser(const CHandleCloser&) = delete;
  CHandleCloser& operator=(const CHandleCloser&) = delete;
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

// Opens what `path` names, links followed, only to look at it.
HANDLE OpenToLookAt(const std::string& path) {
  return CreateFileW(WideText(path).c_str(), 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The path of the file `file` is, without the \\?\ prefix Windows puts in
// front of it.
std::string FinalPathOf(HANDLE file) {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return "";
    if (length < path.size()) {
      std::wstring text(path.data(), length);
      if (text.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + NarrowText(text.substr(8));
      if (text.starts_with(L"\\\\?\\")) return NarrowText(text.substr(4));
      return NarrowText(text);
    }
    path.resize(length + 1);
  }
}

// Names differ in case only on paper: Windows takes them for one file.
std::string FoldedName(const std::string& path) {
  std::wstring name = WideText(path.substr(NameStart(path)));
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  return NarrowText(name);
}

COutputPlace PlaceOfNewFile(const std::string& path) {
  const std::size_t start = NameStart(path);
  const std::string directory = start == 0 ? "." : path.substr(0, start);
  const auto identity = IdentifyFile(directory);
  if (!identity) return {{}, path};
  return {*identity, FoldedName(path)};
}

CResult<COutputTarget> ClassifyOpened(COutputTarget target, HANDLE file, bool link) {
  const DWORD type = GetFileType(file);
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
    target.m_kind = COutputKind::kStream;
    target.m_place = {{}, FoldedName(target.m_given)};
    return target;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info))
    return Refusal(target.m_given, DescribeSystemError(GetLastError()));
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    return GiveAFile(target.m_given, "a directory");
  target.m_kind = COutputKind::kFile;
  target.m_size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  target.m_place = {{info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow},
                    ""};
  if (link) {
    // The file is replaced where it lies, so that the link goes on naming it.
    target.m_path = FinalPathOf(file);
    if (target.m_path.empty())
      return Refusal(target.m_given, "it is a link that cannot be followed: " +
                                         DescribeSystemError(GetLastError()));
  }
  return target;
}

}  // namespace

CResult<COutputTarget> FindOutputTarget(const std::string& path) {
  COutputTarget target;
  target.m_given = target.m_path = path;
  if (IsReservedDeviceName(LastPathPart(path)) || path.starts_with("\\\\.\\")) {
    target.m_kind = COutputKind::kStream;
    target.m_place = {{}, Upper(path.substr(NameStart(path)))};
    return target;
  }
  const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    target.m_place = PlaceOfNewFile(path);
    return target;
  }
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (!link && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return GiveAFile(path, "a directory");
  const CHandleCloser file(OpenToLookAt(path));
  if (file.Get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (link)
      return Refusal(path, "it is a link to a file that cannot be opened (" +
                               DescribeSystemError(error) +
                               "); give that file itself, or another name");
    return Refusal(path, DescribeSystemError(error));
  }
  return ClassifyOpened(std::move(target), file.Get(), link);
}

COutputTarget StandardOutputTarget() {
  COutputTarget target;
  target.m_given = target.m_path = "-";
  target.m_kind = COutputKind::kStandardOutput;
  target.m_place = {{}, "-"};
  return target;
}

CResult<std::string> ReadStartOf(const COutputTarget& target, std::size_t count) {
  if (target.m_kind != COutputKind::kFile) return std::string();
  const CHandleCloser file(CreateFileW(WideText(target.m_path).c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string start(count, '\0');
  DWORD got = 0;
  if (file.Get() == INVALID_HANDLE_VALUE ||
      !ReadFile(file.Get(), start.data(), static_cast<DWORD>(count), &got, nullptr))
    return CFault{DescribeUnreadableStart(target.m_given, DescribeSystemError(GetLastError()))};
  start.resize(got);
  return start;
}
