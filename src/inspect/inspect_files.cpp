#include "inspect/inspect_files.h"

#include <memory>

#include "inspect/database_decoder.h"
#include "platform/output_file.h"
#include "platform/output_target.h"
#include "platform/platform_error.h"

namespace {

std::string Failure(std::string_view what, const std::string& path, const std::string& reason) {
  return std::string(what) + " \"" + path + "\": " + reason;
}

// The system's reason in a failure of the source file's reading, which
// names the file as a source.
std::string ReasonOf(const CPlatformError& failure, const std::string& path) {
  const std::string text = failure.what();
  const std::string named = DescribeFileFailure("Couldn't read the source file", path, "");
  return text.starts_with(named) ? text.substr(named.size()) : text;
}

// Bytes of a file, as the output file takes them.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class COutputFileSink final : public CTextSink {
 public:
  explicit COutputFileSink(const COutputTarget& target) : m_file(target) {}
  void Take(std::string_view text) override { m_file.Write(BytesOf(text)); }
  void Commit() { m_file.Commit(); }

 private:
  COutputFile m_file;
};

}  // namespace

CDatabaseFile::CDatabaseFile(const std::string& path) {
  if (!m_file.Open(path)) {
    // A directory opens, but cannot be read, as reading it would say.
    if (KindOfPath(path) == CPathKind::kDirectory)
      throw CInspectFileError(Failure("Couldn't read", path, m_file.OpenFailure()));
    throw CInspectFileError(Failure("Couldn't open", path, m_file.OpenFailure()));
  }
  if (const auto mapped = m_file.Mapped()) {
    m_bytes = *mapped;
    const auto largest = LargestFileFor(m_bytes);
    if (largest && m_bytes.size() > *largest) {
      m_bytes = m_bytes.first(static_cast<std::size_t>(*largest));
      m_passedAt = *largest;
    }
    return;
  }
  ReadStream(path);
}

void CDatabaseFile::ReadStream(const std::string& path) {
  std::uint8_t chunk[65536];
  try {
    for (;;) {
      const std::size_t got = m_file.Read(chunk, sizeof chunk);
      m_read.append(reinterpret_cast<const char*>(chunk), got);
      const auto largest = LargestFileFor(BytesOf(m_read));
      if (largest && m_read.size() > *largest) {
        m_read.resize(static_cast<std::size_t>(*largest));
        m_passedAt = *largest;
        break;
      }
      if (got == 0) break;
    }
  } catch (const CPlatformError& failure) {
    throw CInspectFileError(Failure("Couldn't read", path, ReasonOf(failure, path)));
  }
  m_bytes = BytesOf(m_read);
}

struct CStandardOutput::CFile {
  COutputFile m_file{StandardOutputTarget()};
};

CStandardOutput::CStandardOutput() : m_file(std::make_unique<CFile>()) {}
CStandardOutput::~CStandardOutput() = default;

void CStandardOutput::Take(std::string_view text) {
  try {
    m_file->m_file.Write(BytesOf(text));
  } catch (const CClosedPipe&) {
    throw;
  } catch (const CPlatformError& failure) {
    throw CInspectFileError(failure.what());
  }
}

// Through the output file of the programs: a temporary file of its own,
// created exclusively beside the target and renamed over it, so that an
// interrupted run leaves nothing behind and a replaced page keeps its mode.
void WriteOutput(const COutputTarget& target, CTextSink& standardOutput,
                 const std::function<void(CTextOutput&)>& write) {
  try {
    if (target.m_kind == COutputKind::kStandardOutput) {
      CTextOutput out(standardOutput);
      write(out);
      out.Flush();
      return;
    }
    COutputFileSink file(target);
    CTextOutput out(file);
    write(out);
    out.Flush();
    file.Commit();
  } catch (const CClosedPipe&) {
    throw;
  } catch (const CPlatformError& failure) {
    throw CInspectFileError(failure.what());
  }
}
