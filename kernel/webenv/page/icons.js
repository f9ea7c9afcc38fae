// The module icons that display strings name ("i=block/routing"), drawn for
// this page: each is a small SVG picture of our own, served beside the page
// as icon-<name with "-" for "/">.svg. A display string may tint its icon
// ("i=name,colour,percent"): the colour is laid over the picture's own
// pixels at that share (30 % when it gives none). Icons of names not drawn
// here are left out; the page draws such modules as circles. The status
// icons are for "i2", a small icon over a module's own; they are loaded
// when first asked for, so that they do not hold up the page's first
// requests (the model's own icons are loaded at once).
import { cssColour } from './displaycolour.js';

const MODEL_ICONS = ['block/routing', 'device/device', 'block/group'];
const STATUS_ICONS = ['status/green', 'status/yellow', 'status/red', 'status/check', 'status/excl', 'status/busy'];
const SIZE = 40;  // of the pictures' view box
const DEFAULT_TINT = 30;

const pictures = new Map();  // name -> loaded image
const tinted = new Map();    // "name colour tint" -> canvas
const listeners = [];
const requested = new Set();
const awaited = new Set();  // names asked for while they were loading

function load(name) {
  requested.add(name);
  const image = new Image(SIZE, SIZE);
  image.onload = () => {
    pictures.set(name, image);
    if (awaited.delete(name)) for (const listener of listeners) listener();
  };
  image.src = `icon-${name.replace('/', '-')}.svg`;
}
for (const name of MODEL_ICONS) load(name);

// Called when a picture that a drawing went without has become ready, so
// that the view redraws (a view zoomed out too far for icons asks for none,
// and is not drawn again for nothing).
export function onIconReady(listener) {
  listeners.push(listener);
}

// The picture to draw for an icon of that name, colour and tint (null
// for none, as the network description gives them); none while it loads
// or when no picture has that name.
export function iconPicture(name, colour, tint) {
  if (!requested.has(name) && STATUS_ICONS.includes(name)) load(name);
  const picture = pictures.get(name);
  if (!picture && requested.has(name)) awaited.add(name);
  if (!picture || !colour) return picture || null;
  if (tint === null) tint = DEFAULT_TINT;
  const key = `${name} ${colour} ${tint}`;
  if (!tinted.has(key)) {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = SIZE * 2;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(picture, 0, 0, canvas.width, canvas.height);
    ctx.globalCompositeOperation = 'source-atop';
    ctx.globalAlpha = Math.min(Math.max(tint, 0), 100) / 100;
    ctx.fillStyle = cssColour(colour);
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    tinted.set(key, canvas);
  }
  return tinted.get(key);
}
