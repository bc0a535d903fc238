// Small helpers for the page's elements.

const byId = (id) => document.getElementById(id);

// An element with attributes (a function for an "on..." one) and children
// (text or elements).
function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (name.startsWith('on') && typeof value === 'function') made.addEventListener(name.slice(2), value);
    else if (name === 'className') made.className = value;
    else made.setAttribute(name, value === true ? '' : String(value));
  }
  made.append(...children.filter((child) => child !== null && child !== undefined));
  return made;
}

// Hands `bytes` to the browser as a download named `name`.
function downloadBytes(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element('a', { href: url, download: name, hidden: true });
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own copy by the time it starts.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Opens `html` in a tab of its own, where it prints as it would from a
// file; a link of the page's own, so that no pop-up blocker stands in the
// way, and without a way back to the page, so that the browser may draw
// it apart from the page.
function openInTab(html) {
  const url = URL.createObjectURL(new Blob([html], { type: 'text/html;charset=utf-8' }));
  const link = element('a', { href: url, target: '_blank', rel: 'noopener', hidden: true });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function plural(count, one, many) {
  return count + ' ' + (count === 1 ? one : many);
}

const utf8Decoder = new TextDecoder('utf-8');
const utf8Encoder = new TextEncoder();
