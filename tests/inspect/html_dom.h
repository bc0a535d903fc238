// Just enough of an HTML reader for the tests to walk a page as a browser
// serialised it, or as plexary-inspect wrote it (every element closed, an
// empty one maybe as "<x/>", attributes quoted): a tree of
// elements with their attributes and their text, entities decoded.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct CDomElement {
  std::string m_tag;  // lower case; "" for the document itself
  std::map<std::string, std::string> m_attributes;
  std::vector<CDomElement> m_children;
  std::string m_text;  // all text inside, children's included

  std::string Attribute(const std::string& name) const;
  bool HasClass(std::string_view name) const;
  // Every element below this one with `tag` (and `className` when given),
  // in document order.
  std::vector<const CDomElement*> FindAll(std::string_view tag,
                                          std::string_view className = {}) const;
};

// The document tree of `html`. Unknown constructs are skipped, never fatal.
CDomElement ParseDom(std::string_view html);
