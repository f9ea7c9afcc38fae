// The network description as the server sends it (columns of numbers, each
// name once in a table, see networkdescription.h) made into the module and
// link objects the page draws: modules {id, base and index (its name in its
// vector, -1 for none), name, path, className, x, y, placed, submodules,
// icon, iconColour, iconTint (null for none), look (where the display
// string sizes the icon, shapes the module, lays an icon over its own or
// draws its range: {iconSize, shape, overlay, range}, each null when not
// given; null for the others)}; withLooks: the modules that have a look; links {a, b (the modules it joins), line (its
// line style, if any), lower (the module that hangs under the other, or
// null), place (in the description's columns)}; gateOf(link) names the gate
// of module a that the link leaves (an inout gate by its base name);
// moduleNamed(name) finds a module by its name ("cse[3]").
const fullName = (base, index) => (index < 0 ? base : `${base}[${index}]`);

// A module of the shown network. Its name and path are made when asked:
// few of a large network's are ever read.
class DrawnModule {
  constructor(network, id, base, index, className, x, y, placed, submodules, icon, iconColour, iconTint) {
    this.network = network; this.id = id; this.base = base; this.index = index; this.className = className;
    this.x = x; this.y = y; this.placed = placed; this.submodules = submodules;
    this.icon = icon; this.iconColour = iconColour; this.iconTint = iconTint;
    this.look = null;
  }

  get name() { return fullName(this.base, this.index); }
  get path() { return `${this.network}.${this.name}`; }
}

// A table's columns as arrays: the server writes a column of long runs of
// equal values as {runs: [value, count, ...]}.
function columnsOf(table) {
  const columns = {};
  for (const [key, column] of Object.entries(table)) {
    if (!column.runs) { columns[key] = column; continue; }
    const values = columns[key] = new Array(table.count);
    for (let r = 0, at = 0; r < column.runs.length; r += 2) {
      values.fill(column.runs[r], at, at + column.runs[r + 1]);
      at += column.runs[r + 1];
    }
  }
  return columns;
}

export function expandNetwork(description) {
  const { names, network } = description;
  const m = columnsOf(description.modules), l = columnsOf(description.links);
  const modules = new Array(description.modules.count);
  // A base name leads to its module, or to its vector's modules by index.
  const byBase = new Map();
  let id = 0;
  for (let i = 0; i < modules.length; i++) {
    id += m.idStep[i];
    const base = names[m.name[i]], index = m.index[i];
    modules[i] = new DrawnModule(network, id, base, index, names[m.className[i]], m.x[i], m.y[i], m.placed[i] === 1, m.submodules[i],
      names[m.icon[i]] ?? null, names[m.iconColour[i]] ?? null, m.iconTint[i] < 0 ? null : m.iconTint[i]);
    if (index < 0) {
      byBase.set(base, modules[i]);
    } else {
      let vector = byBase.get(base);
      if (!vector) byBase.set(base, (vector = []));
      vector[index] = modules[i];
    }
  }
  const withLooks = [];
  for (const { iconSize, shape, overlay, range, modules: members } of description.looks) {
    const look = {
      iconSize: iconSize ?? null, shape: shape ?? null, range: range ?? null,
      overlay: overlay ? { name: overlay.name, colour: overlay.colour ?? null, tint: overlay.tint ?? null } : null,
    };
    for (const place of members) {
      modules[place].look = look;
      withLooks.push(modules[place]);
    }
  }
  const links = new Array(description.links.count);
  for (let i = 0; i < links.length; i++) {
    links[i] = {
      a: modules[l.from[i]], b: modules[l.to[i]],
      line: l.line[i] < 0 ? undefined : description.lines[l.line[i]], lower: l.lower[i] < 0 ? null : modules[l.lower[i]], place: i,
    };
  }
  // Made when asked: few links are ever looked at.
  const gateOf = (link) => fullName(names[l.fromGate[link.place]], l.fromIndex[link.place]);
  const moduleNamed = (name) => {
    const indexed = /^(.*)\[(\d+)\]$/.exec(name);
    const found = byBase.get(indexed ? indexed[1] : name);
    if (indexed) return Array.isArray(found) ? found[Number(indexed[2])] ?? null : null;
    return found && !Array.isArray(found) ? found : null;
  };
  return { network, id: description.id, parent: description.parent, modules, withLooks, links, gateOf, moduleNamed };
}
