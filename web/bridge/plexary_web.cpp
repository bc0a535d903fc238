/*
 * Carries calls from the C interface to the program runners and keeps the result where plain
 * pointers can reach it. A session is created, optionally given a source buffer, run, and then
 * read through the getters, which look into the stored outcome without copying. The next run
 * replaces that outcome, so pointers from the getters hold only until then or until the session is
 * destroyed.
 */
#include "plexary_web.h"

#include <memory>
#include <span>
#include <string_view>

#include "source/palm_latin.h"
#include "web_programs.h"

struct PlexarySession {
  CWebOutcome m_outcome;
  // The next run's source, when it comes in memory; kept between runs, so
  // that a source checked as it is typed takes no new block each time.
  std::unique_ptr<std::uint8_t[]> m_source;
  // Bytes allocated, which can only grow; m_sourceSize is how many of them the current source
  // uses.
  std::size_t m_sourceCapacity = 0;
  std::size_t m_sourceSize = 0;
};

namespace {

// Any stream number other than 1 selects stderr.
const std::string& Stream(const PlexarySession* session, int stream) {
  return stream == 1 ? session->m_outcome.m_stdout : session->m_outcome.m_stderr;
}

const CWebDiagnostic& DiagnosticAt(const PlexarySession* session, size_t index) {
  return session->m_outcome.m_diagnostics[index];
}

CWebOutcome RunProgram(const PlexarySession& session, std::string_view program,
                       std::span<const char* const> arguments, int flags) {
  if (program == "plexary") {
    std::optional<std::span<const std::uint8_t>> source;
    // An empty optional means the file named on the command line, an empty span a source of no
    // bytes, so a size of 0 still counts as in memory.
    if ((flags & PLEXARY_SOURCE_IN_MEMORY) != 0)
      source = std::span<const std::uint8_t>(session.m_source.get(), session.m_sourceSize);
    return RunConverterProgram(arguments, (flags & PLEXARY_FILES_IN_MEMORY) != 0, source);
  }
  if (program == "plexary-inspect")
    return RunInspectProgram(arguments, (flags & PLEXARY_COLOUR) != 0);
  if (program == "plexary-generate") return RunGenerateProgram(arguments);
  if (program == "describe") return RunDescribeProgram(arguments);
  CWebOutcome unknown;
  unknown.m_status = 2;
  unknown.m_stderr = "No program \"" + std::string(program) +
                     "\": run plexary, plexary-inspect, plexary-generate or describe.\n";
  return unknown;
}

}  // namespace

extern "C" {

// The session belongs to the caller between these two calls.
PlexarySession* plexary_session_create(void) {
  return std::make_unique<PlexarySession>().release();
}

void plexary_session_destroy(PlexarySession* session) {
  // Deletes the session when owner goes out of scope; a null pointer is accepted and does nothing.
  const std::unique_ptr<PlexarySession> owner(session);
}

// Sizes 100, 40 and 80 in turn use one block of 100 bytes. A larger size takes a new block, which
// frees the old one with its content and makes the earlier pointer invalid. In a fresh session,
// size 0 returns null.
uint8_t* plexary_session_source(PlexarySession* session, size_t size) {
  if (size > session->m_sourceCapacity) {
    session->m_source = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    session->m_sourceCapacity = size;
  }
  session->m_sourceSize = size;
  return session->m_source.get();
}

int plexary_session_run(PlexarySession* session, const char* program, int argc,
                        const char* const* argv, int flags) {
  // A negative argc counts as no arguments.
  const std::span<const char* const> arguments(argv, argc > 0 ? static_cast<size_t>(argc) : 0);
  // The previous outcome is replaced only once the program has returned.
  session->m_outcome = RunProgram(*session, program, arguments, flags);
  return session->m_outcome.m_status;
}

const char* plexary_session_output(const PlexarySession* session, int stream) {
  return Stream(session, stream).data();
}

size_t plexary_session_output_size(const PlexarySession* session, int stream) {
  return Stream(session, stream).size();
}

size_t plexary_session_diagnostic_count(const PlexarySession* session) {
  return session->m_outcome.m_diagnostics.size();
}

int plexary_session_diagnostic_severity(const PlexarySession* session, size_t index) {
  return DiagnosticAt(session, index).m_severity == CSeverity::kError ? 0 : 1;
}

int plexary_session_diagnostic_has_file(const PlexarySession* session, size_t index) {
  return DiagnosticAt(session, index).m_file.has_value() ? 1 : 0;
}

// Without a file this gives an empty text of size 0; plexary_session_diagnostic_has_file tells
// that from a file with an empty name.
const char* plexary_session_diagnostic_file(const PlexarySession* session, size_t index) {
  const auto& file = DiagnosticAt(session, index).m_file;
  return file ? file->data() : "";
}

size_t plexary_session_diagnostic_file_size(const PlexarySession* session, size_t index) {
  const auto& file = DiagnosticAt(session, index).m_file;
  return file ? file->size() : 0;
}

uint32_t plexary_session_diagnostic_line(const PlexarySession* session, size_t index) {
  return DiagnosticAt(session, index).m_line;
}

const char* plexary_session_diagnostic_text(const PlexarySession* session, size_t index) {
  return DiagnosticAt(session, index).m_text.data();
}

size_t plexary_session_diagnostic_text_size(const PlexarySession* session, size_t index) {
  return DiagnosticAt(session, index).m_text.size();
}

size_t plexary_session_file_count(const PlexarySession* session) {
  return session->m_outcome.m_files.size();
}

const char* plexary_session_file_name(const PlexarySession* session, size_t index) {
  return session->m_outcome.m_files[index].m_name.data();
}

size_t plexary_session_file_name_size(const PlexarySession* session, size_t index) {
  return session->m_outcome.m_files[index].m_name.size();
}

const char* plexary_session_file_data(const PlexarySession* session, size_t index) {
  return session->m_outcome.m_files[index].m_bytes.data();
}

size_t plexary_session_file_data_size(const PlexarySession* session, size_t index) {
  return session->m_outcome.m_files[index].m_bytes.size();
}

// Only the low eight bits count: 0x1E9 gives the same character as 0xE9.
uint32_t plexary_palm_latin_character(uint32_t octet) {
  return static_cast<uint32_t>(PalmLatinToUnicode(static_cast<std::uint8_t>(octet & 0xFF)));
}

}  // extern "C"
