// What the printable pages are made for, as the command line chose it.
#pragma once

#include <string>
#include <vector>

#include "inspect/paper.h"
#include "inspect/word_order.h"

struct CPageOptions {
  CPaper m_paper = CPaper::kA4;
  CWordOrder m_wordOrder = CWordOrder::kAlphabetical;
  // Puzzle i is headed m_names[i] (UTF-8) where there is one, else
  // "Puzzle i + 1".
  std::vector<std::string> m_names;
};
