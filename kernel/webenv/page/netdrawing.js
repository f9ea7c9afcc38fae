// Draws the links and modules on a canvas, a few paths in all (one per line
// style, one per module colour), so that thousands of modules redraw within
// a frame. Only what lies in view is drawn, and with the level of detail
// the zoom allows: entities (modules joined by nothing but one link that
// hangs them under their node) fold into their node until their grid can
// be told apart, modules too small to be circles are squares, those large
// enough show their icon at its size, or the shape their display string
// gives them when they have no icon, with the small icon it lays over
// their corner, and labels (at a constant size on screen) appear once
// there is room for them. Range circles lie under everything else. Line widths and the smallest module size
// are in screen pixels, so a zoomed-out network stays visible.
import { cssColour } from './displaycolour.js';
import { iconPicture } from './icons.js';

export const RADIUS = 12;
const LABEL_SCALE = 0.55;
// Entities sit this far apart in their node's grid (see layeredlayout.h);
// below this many pixels apart they fold into the node.
const ENTITY_SPACING = 40;
const ENTITY_PIXELS = 7;
const CIRCLE_PIXELS = 2.5;
// Modules with an icon are drawn as their icon from this radius on screen
// (a failed module stays a red circle).
const ICON_PIXELS = 6;
// Links without a line style of their own, and what a line style leaves out.
const PLAIN_LINE = { colour: '#99a', width: 1.4, style: 'solid' };
const DASHES = { solid: [], dashed: [6, 4], dotted: [2, 3] };
const PALETTE = ['#9cf', '#fc9', '#cf9', '#f9c', '#c9f', '#9fc'];
const FAILED = '#f66';
// Icon sizes ("is" in display strings) against the normal one, drawn at
// RADIUS; shapes ("b") are sized in the same measure, a normal icon being
// 40 wide.
const ICON_SIZES = { vs: 16 / 40, s: 24 / 40, l: 60 / 40, vl: 100 / 40 };
const SHAPE_SCALE = (2 * RADIUS) / 40;
// An overlay icon ("i2") is as large as a very small icon.
const OVERLAY_SIZE = 2 * RADIUS * ICON_SIZES.vs;

// Colours by class, which modules are entities that can fold, and each
// link's stroke (links of one line style share one).
export function prepareModules(modules, links) {
  const colours = new Map();
  for (const m of modules) {
    if (!colours.has(m.className)) colours.set(m.className, PALETTE[colours.size % PALETTE.length]);
    m.colour = colours.get(m.className);
    m.degree = 0;
    m.folds = false;
  }
  for (const l of links) { l.a.degree++; l.b.degree++; }
  // Links of one line style share its object (see networkdescription.js).
  const strokes = new Map();
  for (const l of links) {
    l.folds = l.lower !== null && l.lower.degree === 1;
    if (l.folds) l.lower.folds = true;
    let stroke = strokes.get(l.line);
    if (!stroke) {
      const line = { ...PLAIN_LINE, ...l.line };
      strokes.set(l.line, (stroke = { colour: line.colour, width: line.width, dash: DASHES[line.style] || [] }));
    }
    l.stroke = stroke;
  }
}

function drawLinks(ctx, links, scale, inView, folded) {
  const zoom = Math.min(Math.max(scale, 0.35), 1);
  const byStroke = new Map();
  for (const l of links) {
    if ((folded && l.folds) || !inView.segment(l.a, l.b)) continue;
    if (!byStroke.has(l.stroke)) byStroke.set(l.stroke, []);
    byStroke.get(l.stroke).push(l);
  }
  for (const [style, members] of byStroke) {
    ctx.beginPath();
    for (const l of members) {
      ctx.moveTo(l.a.x, l.a.y);
      ctx.lineTo(l.b.x, l.b.y);
    }
    ctx.strokeStyle = style.colour;
    ctx.lineWidth = style.width * zoom / scale;
    ctx.setLineDash(style.dash.map((d) => d * zoom / scale));
    ctx.stroke();
  }
  ctx.setLineDash([]);
}

// Half the width and the height of a module's drawing at scale 1, as
// drawModules draws it: its icon at its size, or, without an icon picture,
// its shape, or else a circle (as a failed module is).
function drawnExtent(m, failedHere) {
  const look = failedHere ? null : m.look;
  if (!look) return { width: RADIUS, height: RADIUS };
  if (m.icon && iconPicture(m.icon, m.iconColour, m.iconTint)) {
    const r = look.iconSize ? RADIUS * ICON_SIZES[look.iconSize] : RADIUS;
    return { width: r, height: r };
  }
  if (look.shape) return { width: (look.shape.width * SHAPE_SCALE) / 2, height: (look.shape.height * SHAPE_SCALE) / 2 };
  return { width: RADIUS, height: RADIUS };
}

// How far from its centre a module is drawn (at scale 1), for a module
// with a look of its own (an icon size or a shape): what a click must hit.
export function drawnRadius(m) {
  const { width, height } = drawnExtent(m, false);
  return Math.max(width, height);
}

// A module's shape from its display string ("b"), as a box or an oval
// with its outline.
function drawShape(ctx, m, shape, scale) {
  const least = 1.6 / scale;
  const w = Math.max(shape.width * SHAPE_SCALE, least) / 2, h = Math.max(shape.height * SHAPE_SCALE, least) / 2;
  ctx.beginPath();
  if (shape.shape === 'oval') ctx.ellipse(m.x, m.y, w, h, 0, 0, 2 * Math.PI);
  else ctx.rect(m.x - w, m.y - h, 2 * w, 2 * h);
  ctx.fillStyle = cssColour(shape.fill);
  ctx.fill();
  if (shape.outlineWidth <= 0) return;
  ctx.lineWidth = Math.max(shape.outlineWidth * SHAPE_SCALE, 1 / scale);
  ctx.strokeStyle = cssColour(shape.outline);
  ctx.stroke();
}

// A colour as the 32-bit value of its pixels in canvas image data.
const pixelValues = new Map();
function pixelOf(colour) {
  if (!pixelValues.has(colour)) {
    const probe = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
    probe.fillStyle = colour;
    probe.fillRect(0, 0, 1, 1);
    pixelValues.set(colour, new Uint32Array(probe.getImageData(0, 0, 1, 1).data.buffer)[0]);
  }
  return pixelValues.get(colour);
}

// Modules too small to be circles, as squares of pixels set directly (a
// canvas call per module takes long for a hundred thousand of them), laid
// over what is drawn already.
const squares = { canvas: document.createElement('canvas'), image: null };
function drawSquares(ctx, byColour, r, view, ratio) {
  const { width, height } = ctx.canvas;
  if (!width || !height) return;  // the pane is hidden
  if (!squares.image || squares.image.width !== width || squares.image.height !== height) {
    squares.canvas.width = width;
    squares.canvas.height = height;
    squares.image = squares.canvas.getContext('2d').createImageData(width, height);
  }
  const pixels = new Uint32Array(squares.image.data.buffer);
  pixels.fill(0);
  const side = Math.max(1, Math.round(2 * r * view.scale * ratio));
  for (const [colour, members] of byColour) {
    const value = pixelOf(colour);
    for (const m of members) {
      const left = Math.round(ratio * (view.x + m.x * view.scale) - side / 2), top = Math.round(ratio * (view.y + m.y * view.scale) - side / 2);
      const from = Math.max(left, 0), to = Math.min(left + side, width);
      if (from >= to) continue;
      for (let y = Math.max(top, 0); y < Math.min(top + side, height); y++) pixels.fill(value, y * width + from, y * width + to);
    }
  }
  squares.canvas.getContext('2d').putImageData(squares.image, 0, 0);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.drawImage(squares.canvas, 0, 0);
}

function drawModules(ctx, modules, view, ratio, failed, inView, folded) {
  const { scale } = view;
  const least = 1.6 / scale;
  const r = Math.max(RADIUS, least);
  const circles = r * scale >= CIRCLE_PIXELS;
  const pictures = r * scale >= ICON_PIXELS;
  const byColour = new Map();
  for (const m of modules) {
    if ((folded && m.folds) || !inView.point(m)) continue;
    const failedHere = failed.has(m);
    const picture = pictures && !failedHere && m.icon ? iconPicture(m.icon, m.iconColour, m.iconTint) : null;
    if (picture) {
      const size = m.look?.iconSize ? Math.max(RADIUS * ICON_SIZES[m.look.iconSize], least) : r;
      ctx.drawImage(picture, m.x - size, m.y - size, 2 * size, 2 * size);
      continue;
    }
    const shape = failedHere ? null : m.look?.shape;
    if (shape && circles) {
      drawShape(ctx, m, shape, scale);
      continue;
    }
    const colour = failedHere ? FAILED : shape ? cssColour(shape.fill) : m.colour;
    if (!byColour.has(colour)) byColour.set(colour, []);
    byColour.get(colour).push(m);
  }
  if (!circles) return drawSquares(ctx, byColour, r, view, ratio);
  ctx.lineWidth = (scale < 0.3 ? 0.5 : 1.2) / scale;
  ctx.strokeStyle = '#223';
  for (const [colour, members] of byColour) {
    ctx.fillStyle = colour;
    ctx.beginPath();
    for (const m of members) {
      ctx.moveTo(m.x + r, m.y);
      ctx.arc(m.x, m.y, r, 0, 2 * Math.PI);
    }
    ctx.fill();
    if (scale >= 0.15) ctx.stroke();
  }
}

// Range circles ("r"), in the network's coordinates as positions are, so
// they grow with the zoom; their outline is at least a pixel wide.
function drawRanges(ctx, modules, scale, inView, folded) {
  for (const m of modules) {
    const range = m.look.range;
    if (!range || (folded && m.folds) || !inView.circle(m, range.radius)) continue;
    ctx.beginPath();
    ctx.arc(m.x, m.y, range.radius, 0, 2 * Math.PI);
    if (range.fill) {
      ctx.fillStyle = cssColour(range.fill);
      ctx.fill();
    }
    if (range.outlineWidth <= 0) continue;
    ctx.lineWidth = Math.max(range.outlineWidth, 1 / scale);
    ctx.strokeStyle = cssColour(range.outline);
    ctx.stroke();
  }
}

// Overlay icons ("i2"), each in the upper right corner of its module's
// drawing, where icons are drawn; a name without a picture is a disc of
// the icon's colour.
function drawOverlays(ctx, modules, scale, failed, inView, folded) {
  if (RADIUS * scale < ICON_PIXELS) return;
  for (const m of modules) {
    const overlay = m.look.overlay;
    if (!overlay || (folded && m.folds) || !inView.point(m)) continue;
    const { width, height } = drawnExtent(m, failed.has(m));
    const left = m.x + width - OVERLAY_SIZE, top = m.y - height;
    const picture = iconPicture(overlay.name, overlay.colour, overlay.tint);
    if (picture) {
      ctx.drawImage(picture, left, top, OVERLAY_SIZE, OVERLAY_SIZE);
      continue;
    }
    ctx.beginPath();
    ctx.arc(left + OVERLAY_SIZE / 2, top + OVERLAY_SIZE / 2, OVERLAY_SIZE / 2, 0, 2 * Math.PI);
    ctx.fillStyle = overlay.colour ? cssColour(overlay.colour) : '#889';
    ctx.fill();
    ctx.lineWidth = 1 / scale;
    ctx.strokeStyle = '#223';
    ctx.stroke();
  }
}

// In screen pixels, so that they read the same at any zoom, each just
// below its module's icon or shape, whatever its size.
function drawLabels(ctx, modules, view, inView, ratio, failed) {
  if (view.scale < LABEL_SCALE) return;
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  ctx.font = '10px sans-serif';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'top';
  ctx.fillStyle = '#112';
  const normal = RADIUS * view.scale + 2;
  for (const m of modules) {
    if (!inView.point(m)) continue;
    const p = view.toScreen(m);
    const below = m.look ? drawnExtent(m, failed.has(m)).height * view.scale + 2 : normal;
    ctx.fillText(m.name, p.x, p.y + below);
  }
}

// The part of the network in view, with a margin for a module's size.
function viewTest(view, width, height) {
  const margin = RADIUS + 60 / view.scale;
  const a = view.toWorld({ x: 0, y: 0 }), b = view.toWorld({ x: width, y: height });
  const left = a.x - margin, right = b.x + margin, top = a.y - margin, bottom = b.y + margin;
  return {
    point: (p) => p.x >= left && p.x <= right && p.y >= top && p.y <= bottom,
    circle: (p, r) => p.x + r >= left && p.x - r <= right && p.y + r >= top && p.y - r <= bottom,
    segment: (p, q) => Math.max(p.x, q.x) >= left && Math.min(p.x, q.x) <= right && Math.max(p.y, q.y) >= top && Math.min(p.y, q.y) <= bottom,
  };
}

export function drawNetwork(canvas, network, view, failed) {
  const ctx = canvas.getContext('2d');
  const ratio = window.devicePixelRatio || 1;
  const width = canvas.width / ratio, height = canvas.height / ratio;
  const inView = viewTest(view, width, height);
  const folded = ENTITY_SPACING * view.scale < ENTITY_PIXELS;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  const world = [ratio * view.scale, 0, 0, ratio * view.scale, ratio * view.x, ratio * view.y];
  ctx.setTransform(...world);
  drawRanges(ctx, network.withLooks, view.scale, inView, folded);
  drawLinks(ctx, network.links, view.scale, inView, folded);
  drawModules(ctx, network.modules, view, ratio, failed, inView, folded);
  ctx.setTransform(...world);  // the squares of small modules are drawn in pixels
  drawOverlays(ctx, network.withLooks, view.scale, failed, inView, folded);
  drawLabels(ctx, network.modules, view, inView, ratio, failed);
}
