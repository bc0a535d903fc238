#include "support/conversion.h"

#include "app/converter.h"

CConversion Convert(const CScratchDir& dir, const std::string& source,
                    const std::string& options, const std::string& fileName) {
  dir.Write(fileName, source);
  CRecordingConsole console;
  CConverter converter(console);
  CConversion result;
  const std::string commandLine =
      "\"" + fileName + "\"" + (options.empty() ? "" : " " + options);
  result.m_status = converter.Run(commandLine.c_str());
  result.m_shown = console.m_shown;
  return result;
}
