/*
 * Turns HTML text into a tree of elements in one forward pass, then answers searches over that
 * tree. ParseDom starts a reader on an unnamed root element, and ReadInto calls itself for a child
 * that can have content, so the call stack mirrors the open elements. The levels share one
 * position, m_at, and each returns with it past the end tag it consumed, or at the end of the
 * input. Character references are decoded in text and in quoted attribute values, while style and
 * script content stays raw. Searches hand out pointers into the tree, not copies.
 */
#include "inspect/html_dom.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <sstream>

namespace {

bool IsVoid(std::string_view tag) {
  // The comparison is exact, so the tag must already be lower case, as ReadStartTag leaves it.
  // These elements have no end tag: without the list, ReadInto would take what follows a br as its
  // content and let the parent's end tag close it.
  static constexpr std::string_view kVoid[] = {"area",   "base",  "br",    "col",  "embed",
                                               "hr",     "img",   "input", "link", "meta",
                                               "source", "track", "wbr"};
  for (std::string_view v : kVoid)
    if (v == tag) return true;
  return false;
}

// The ranges pick one to four bytes; the lead byte takes the top bits and each later byte six
// more. For 0xA0, the no-break space, 0xA0 >> 6 is 2 and the low six bits are 0x20, which gives C2
// A0.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// "65" or "x41" after the "#" of a character reference.
bool NumericEntity(std::string_view digits, std::uint32_t& code) {
  const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
  if (hex) digits.remove_prefix(1);
  const auto [end, fault] =
      std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  // The whole text must be digits: "65z" stops early, and an empty text or a value too large for
  // 32 bits sets the fault.
  return fault == std::errc() && end == digits.data() + digits.size();
}

std::string Decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // A lone "&" is ordinary text. At most nine characters may stand between "&" and ";", enough
    // for "#1114111", so a distant semicolon in a sentence is not taken for the end of a
    // reference.
    if (end == std::string_view::npos || end - i > 10) {
      out.push_back(text[i]);
      continue;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (name == "amp")
      out += '&';
    else if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else if (name == "nbsp")
      AppendUtf8(out, 0xA0);
    else if (std::uint32_t code = 0;
             name.size() > 1 && name[0] == '#' && NumericEntity(name.substr(1), code))
      AppendUtf8(out, code);
    else {
      // An unknown name keeps its "&" and the loop goes on with the next character, so "&foo;"
      // comes out unchanged.
      out.push_back(text[i]);
      continue;
    }
    // Lands on the ";", which the loop's own increment then steps over.
    i = end;
  }
  return out;
}

class CDomReader {
 public:
  explicit CDomReader(std::string_view html) : m_html(html) {}

  // Reads children into `parent` until its end tag (or the end).
  void ReadInto(CDomElement& parent) {
    while (m_at < m_html.size()) {
      if (m_html[m_at] != '<') {
        const std::size_t next = m_html.find('<', m_at);
        parent.m_text += Decode(m_html.substr(m_at, next - m_at));
        m_at = next == std::string_view::npos ? m_html.size() : next;
      } else if (m_html.substr(m_at, 4) == "<!--") {
        Skip("-->");
      } else if (m_html.substr(m_at, 2) == "<!") {
        Skip(">");
      } else if (m_html.substr(m_at, 2) == "</") {
        // The name in the end tag is not compared: it closes whichever element is innermost.
        Skip(">");
        return;
      } else {
        CDomElement child = ReadStartTag();
        if (child.m_tag == "style" || child.m_tag == "script") {
          const std::size_t close = m_html.find("</" + child.m_tag, m_at);
          // Without an end tag, close is npos: substr then stops at the end of the input, and Skip
          // moves m_at there.
          child.m_text = std::string(m_html.substr(m_at, close - m_at));
          m_at = close;
          Skip(">");
        } else if (!IsVoid(child.m_tag) && !m_selfClosed) {
          ReadInto(child);
        }
        // Must come before the move below, which leaves the child's text unspecified.
        parent.m_text += child.m_text;
        parent.m_children.push_back(std::move(child));
      }
    }
  }

 private:
  void Skip(std::string_view past) {
    const std::size_t end = m_html.find(past, m_at);
    m_at = end == std::string_view::npos ? m_html.size() : end + past.size();
  }

  CDomElement ReadStartTag() {
    CDomElement element;
    m_selfClosed = false;
    ++m_at;
    while (m_at < m_html.size() && !std::isspace(static_cast<unsigned char>(m_html[m_at])) &&
           m_html[m_at] != '>' && m_html[m_at] != '/')
      element.m_tag.push_back(
          static_cast<char>(std::tolower(static_cast<unsigned char>(m_html[m_at++]))));
    for (;;) {
      while (m_at < m_html.size() &&
             (std::isspace(static_cast<unsigned char>(m_html[m_at])) || m_html[m_at] == '/'))
        ++m_at;
      if (m_at >= m_html.size() || m_html[m_at] == '>') break;
      std::string name;
      while (m_at < m_html.size() && m_html[m_at] != '=' && m_html[m_at] != '>' &&
             !std::isspace(static_cast<unsigned char>(m_html[m_at])))
        name.push_back(m_html[m_at++]);
      std::string value;
      if (m_at < m_html.size() && m_html[m_at] == '=') {
        ++m_at;
        const char quote = m_html[m_at];
        if (quote == '"' || quote == '\'') {
          const std::size_t end = m_html.find(quote, m_at + 1);
          value = Decode(m_html.substr(m_at + 1, end - m_at - 1));
          m_at = end + 1;
        } else {
          while (m_at < m_html.size() && m_html[m_at] != '>' &&
                 !std::isspace(static_cast<unsigned char>(m_html[m_at])))
            value.push_back(m_html[m_at++]);
        }
      }
      // Names keep their case, a repeated name keeps its last value, and one without "=" gets an
      // empty value.
      element.m_attributes[name] = value;
    }
    // "<line ... />", as the page's own markup writes an empty element.
    m_selfClosed = m_at > 0 && m_at < m_html.size() && m_html[m_at - 1] == '/';
    ++m_at;
    return element;
  }

  std::string_view m_html;
  std::size_t m_at = 0;
  bool m_selfClosed = false;  // the start tag read last ended in "/>"
};

void Collect(const CDomElement& element, std::string_view tag, std::string_view className,
             std::vector<const CDomElement*>& found) {
  for (const auto& child : element.m_children) {
    // A match is added before its descendants are searched, which gives document order, and the
    // search goes on inside it, so nested matches are found too.
    if (child.m_tag == tag && (className.empty() || child.HasClass(className)))
      found.push_back(&child);
    Collect(child, tag, className, found);
  }
}

}  // namespace

std::string CDomElement::Attribute(const std::string& name) const {
  const auto found = m_attributes.find(name);
  // A missing attribute and an empty one look the same to the caller.
  return found == m_attributes.end() ? std::string() : found->second;
}

bool CDomElement::HasClass(std::string_view name) const {
  std::istringstream classes(Attribute("class"));
  std::string one;
  // Compares whole words between white space: "row" matches "row wide" but not "rows".
  while (classes >> one)
    if (one == name) return true;
  return false;
}

std::vector<const CDomElement*> CDomElement::FindAll(std::string_view tag,
                                                     std::string_view className) const {
  // The pointers lead into m_children, so they hold only while this tree lives and its child lists
  // are unchanged.
  std::vector<const CDomElement*> found;
  Collect(*this, tag, className, found);
  return found;
}

CDomElement ParseDom(std::string_view html) {
  CDomElement document;
  // The tree holds its own strings, so it may outlive the html it was read from.
  CDomReader(html).ReadInto(document);
  return document;
}
