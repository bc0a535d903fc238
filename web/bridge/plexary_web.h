/* The C interface of the WebAssembly module: the three programs' cores,
 * run by name on an argument list, each run's outcome kept in a session
 * until the next run. The files a run reads and writes are those of the
 * module's file system (memory in a browser, the real one under Node).
 *
 * Texts are bytes with their size: a diagnostic's text holds whatever the
 * program prints (Palm Latin or UTF-8), never reinterpreted.
 */
#ifndef PLEXARY_WEB_H
#define PLEXARY_WEB_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PlexarySession PlexarySession;

PlexarySession* plexary_session_create(void);
void plexary_session_destroy(PlexarySession* session);

/* What plexary_session_run is asked besides the arguments. */
enum {
  /* plexary-inspect's output is a terminal that takes colour. */
  PLEXARY_COLOUR = 1,
  /* plexary keeps its database in memory (plexary_session_file_*)
   * instead of writing it: the file system's names are text, and a
   * browser's cannot hold the bytes of an 8-bit title. */
  PLEXARY_FILES_IN_MEMORY = 2,
  /* plexary reads its source from plexary_session_source's buffer, not
   * from the file its path names (the path still gives the title). */
  PLEXARY_SOURCE_IN_MEMORY = 4
};

/* A buffer of `size` bytes for the next run's source, the session's until
 * then: the caller fills it and runs with PLEXARY_SOURCE_IN_MEMORY. */
uint8_t* plexary_session_source(PlexarySession* session, size_t size);

/* Runs `program` ("plexary", "plexary-inspect", "plexary-generate", or
 * "describe", the page's JSON of a database: DATABASE [--names SOURCE])
 * on the `argc` arguments behind its name, with the PLEXARY_* `flags`.
 * Returns the exit status; an unknown program gives 2 and a line on
 * stderr. */
int plexary_session_run(PlexarySession* session, const char* program, int argc,
                        const char* const* argv, int flags);

/* What the last run printed on stream 1 (stdout) or 2 (stderr). */
const char* plexary_session_output(const PlexarySession* session, int stream);
size_t plexary_session_output_size(const PlexarySession* session, int stream);

/* The last run's errors and warnings, in the order they were reported.
 * Severity 0 is an error, 1 a warning; a diagnostic about no file (the
 * command line, the machine, a database) has no file and line 0. An
 * index must be below the count. */
size_t plexary_session_diagnostic_count(const PlexarySession* session);
int plexary_session_diagnostic_severity(const PlexarySession* session, size_t index);
int plexary_session_diagnostic_has_file(const PlexarySession* session, size_t index);
const char* plexary_session_diagnostic_file(const PlexarySession* session, size_t index);
size_t plexary_session_diagnostic_file_size(const PlexarySession* session, size_t index);
uint32_t plexary_session_diagnostic_line(const PlexarySession* session, size_t index);
const char* plexary_session_diagnostic_text(const PlexarySession* session, size_t index);
size_t plexary_session_diagnostic_text_size(const PlexarySession* session, size_t index);

/* The databases the last run kept in memory: each one's name as bytes
 * and its content. An index must be below the count. */
size_t plexary_session_file_count(const PlexarySession* session);
const char* plexary_session_file_name(const PlexarySession* session, size_t index);
size_t plexary_session_file_name_size(const PlexarySession* session, size_t index);
const char* plexary_session_file_data(const PlexarySession* session, size_t index);
size_t plexary_session_file_data_size(const PlexarySession* session, size_t index);

/* The Unicode character the handheld shows for the byte `octet` (0-255). */
uint32_t plexary_palm_latin_character(uint32_t octet);

#ifdef __cplusplus
}
#endif

#endif
