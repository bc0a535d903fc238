/*
 * Runs conversions in a fresh directory and checks that a database survives being written as a
 * source and read again. ExpectSourceRoundTrip decodes the bytes, asks whether a source can
 * express them, formats one, hands it to ConvertInProcess and compares the outcome with the input.
 * Problems are recorded in gtest without stopping the caller, which still gets the result.
 */
#include "inspect/source_round_trip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "inspect/source_check.h"
#include "support/conversion.h"
#include "support/scratch_dir.h"

std::optional<std::string> ConvertInProcess(const std::string& source, const std::string& options,
                                            std::string* shown) {
  CScratchDir dir;
  const CConversion run = Convert(dir, source, options, "source.txt");
  // Set before the outcome is judged, so that a failed run can be explained as well.
  if (shown != nullptr) *shown = run.Last();
  // By path, not by name: a database named in UTF-8 has a file name that
  // the name strings of Windows do not hold.
  std::vector<std::filesystem::path> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    if (entry.path().filename() != "source.txt") written.push_back(entry.path());
  // A run that reports success but leaves no new file, or several, counts as failed too.
  if (run.m_status != 0 || written.size() != 1) return std::nullopt;
  return ReadFileBytes(written.front());
}

namespace {

// Where one is a prefix of the other, this is the shorter length: "abc" and "abcd" give 3.
std::size_t FirstDifference(std::string_view a, std::string_view b) {
  const auto [at, ignored] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(at - a.begin());
}

}  // namespace

CSourceRoundTrip ExpectSourceRoundTrip(std::string_view database,
                                       std::optional<CSourceCharset> charset) {
  CSourceRoundTrip result;
  CDatabaseView decoded;
  CDecodeError error;
  if (!DecodeDatabase(database, decoded, error)) {
    ADD_FAILURE() << "the database does not decode: " << DescribeDecodeError(error);
    return result;
  }
  // A refusal adds no failure: the caller decides whether it was expected, and m_source stays
  // empty.
  if (!CheckSourceCanBeWritten(decoded, error)) {
    result.m_refused = true;
    result.m_refusal = DescribeDecodeError(error);
    return result;
  }
  result.m_source =
      FormatSource(decoded, "test.pdb", charset.value_or(ChooseSourceCharset(decoded)));
  std::string shown;
  const auto back = ConvertInProcess(result.m_source, "", &shown);
  if (!back) {
    ADD_FAILURE() << "the source does not convert: " << shown << "\nsource:\n" << result.m_source;
  } else if (*back != database) {
    ADD_FAILURE() << "the source converts to another database (" << back->size() << " bytes, not "
                  << database.size() << "; first difference at offset "
                  << FirstDifference(*back, database) << ")\nsource:\n"
                  << result.m_source;
  }
  return result;
}
