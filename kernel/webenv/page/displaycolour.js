// Colours as display strings give them: a colour name or #rrggbb, which
// the canvas takes as they are, or @hhssbb (hue, saturation and
// brightness, a byte each), which it does not.
export function cssColour(text) {
  const hsb = /^@([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(text);
  if (!hsb) return text;
  const [h, s, v] = hsb.slice(1).map((x) => parseInt(x, 16) / 255);
  const channel = (n) => {
    const k = (n + h * 6) % 6;
    return Math.round(255 * (v - v * s * Math.max(0, Math.min(k, 4 - k, 1))));
  };
  return `rgb(${channel(5)}, ${channel(3)}, ${channel(1)})`;
}
