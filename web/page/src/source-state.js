// The source as the converter gets it. A file that is opened keeps its own
// bytes until it is edited, whatever they are: an 8-bit file is shown
// through the handheld's character table (Palm Latin, from the module) and
// converted from its bytes. Edited, the text goes to the converter in
// UTF-8, behind a byte order mark if the file had one.
const kByteOrderMark = new Uint8Array([0xef, 0xbb, 0xbf]);

class SourceState {
  constructor() {
    this.original = null;
    this.byteOrderMark = false;
    this.eightBit = false;
    this.edited = true;
    // Counts every change of the text, so that a reply about an older text
    // is known for one.
    this.generation = 0;
  }

  // Takes `bytes` as the source and returns the text to show.
  load(bytes, palmLatin) {
    this.original = bytes;
    this.edited = false;
    ++this.generation;
    this.byteOrderMark = bytes.length >= 3 && kByteOrderMark.every((byte, i) => bytes[i] === byte);
    const body = this.byteOrderMark ? bytes.subarray(3) : bytes;
    if (this.byteOrderMark) {
      this.eightBit = false;
      return utf8Decoder.decode(body);
    }
    try {
      this.eightBit = false;
      return new TextDecoder('utf-8', { fatal: true }).decode(body);
    } catch {
      this.eightBit = true;
      let text = '';
      for (let i = 0; i < body.length; i += 4096)
        text += Array.from(body.subarray(i, i + 4096), (byte) => palmLatin[byte]).join('');
      return text;
    }
  }

  // The text was typed in.
  edit() {
    this.edited = true;
    ++this.generation;
  }

  bytes(text) {
    if (!this.edited && this.original) return this.original;
    const body = utf8Encoder.encode(text);
    if (!this.byteOrderMark) return body;
    const bytes = new Uint8Array(body.length + 3);
    bytes.set(kByteOrderMark);
    bytes.set(body, 3);
    return bytes;
  }

  describe() {
    if (this.eightBit && !this.edited) return '8-bit (Palm Latin), its bytes as opened';
    if (this.eightBit) return 'was 8-bit, edited: UTF-8 now';
    return this.byteOrderMark ? 'UTF-8 with byte order mark' : 'UTF-8';
  }
}
