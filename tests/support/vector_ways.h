// The ways a vectorised reader may take on this machine, each to be held
// to the same answers as the plain one.
#pragma once

#include <vector>

#include "platform/processor.h"

inline std::vector<CVectors> VectorsOfThisMachine() {
  std::vector<CVectors> all;
  for (const CVectors vectors : {CVectors::kNone, CVectors::kSse2, CVectors::kAvx2})
    if (ProcessorHas(vectors)) all.push_back(vectors);
  return all;
}

inline const char* NameOf(CVectors vectors) {
  switch (vectors) {
    case CVectors::kNone:
      return "no vectors";
    case CVectors::kSse2:
      return "SSE2";
    case CVectors::kAvx2:
      return "AVX2";
  }
  return "?";
}
