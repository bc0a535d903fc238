// Runs a whole conversion in-process on a source given as bytes, the way
// the program would: the source is written to a file in the working
// directory and the converter runs on a command line naming it.
#pragma once

#include <string>
#include <vector>

#include "support/memory_output.h"
#include "support/scratch_dir.h"

struct CConversion {
  int m_status = -1;
  // Everything the run showed, each as "caption: text"; the outcome of a
  // success only by its first words, "Plexary: Completed successfully!".
  std::vector<std::string> m_shown;
  // The whole outcome line of a success: the words, the file and what it
  // holds; "" for a failure.
  std::string m_outcome;
  // The last text shown, or "" when nothing was.
  std::string Last() const { return m_shown.empty() ? "" : m_shown.back(); }
};

// `text` with the rest of a success's outcome cut behind its first words,
// "Plexary: Completed successfully!" (a line end stays), for the tests of
// other things: the file and what it holds have a test of their own.
std::string FirstWordsOfSuccess(std::string text);

// A source that must be refused, and the one text its run shows.
struct CRefusal {
  const char* m_name;
  std::string m_source;
  std::string m_shown;
  // The errors the run goes on to find behind the first, if any.
  std::vector<std::string> m_more = {};
};

// Converts each source and expects exit status 1, exactly its texts, and
// no file written.
void ExpectRefusals(const std::vector<CRefusal>& cases);

// The bytes of record `index` of a database file, found through its entry.
std::string RecordOf(const std::string& file, std::size_t index);
// All its records, in order.
std::vector<std::string> RecordsOf(const std::string& file);

// Converts `source` saved as `fileName`, with `options` behind the path.
CConversion Convert(const CScratchDir& dir, const std::string& source,
                    const std::string& options = "", const std::string& fileName = "source.txt");

// A conversion whose database stays in memory.
struct CMemoryConversion : CConversion {
  // The files the run wrote, by name; the scratch directory holds none.
  CMemoryOutput m_output;
  std::string Written(const std::string& fileName = "source.pdb") const {
    return m_output.Read(fileName);
  }
};

// The same, the database kept in memory: for the tests that need only its
// bytes. The source is still a file, as the converter reads a path.
CMemoryConversion ConvertInMemory(const CScratchDir& dir, const std::string& source,
                                  const std::string& options = "",
                                  const std::string& fileName = "source.txt");
// Converts what is at `path` already, the database kept in memory.
CMemoryConversion ConvertPathInMemory(const std::string& path, const std::string& options = "");
