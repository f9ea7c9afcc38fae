// The network description as the server sends it (columns of numbers, each
// name once in a table, see networkdescription.h) made into the module and
// link objects the page draws: modules {id, name, path, className, x, y,
// placed, submodules, icon, iconColour, iconTint (null for none), look (only
// where the display string sizes the icon or shapes the module: {iconSize,
// shape}, either null)}, links {a, b (the modules it joins), line (its line
// style, if any), lower (the module that hangs under the other, or null),
// place (in the description's columns)}; gateOf(link) names the gate of
// module a that the link leaves (an inout gate by its base name).
const fullName = (base, index) => (index < 0 ? base : `${base}[${index}]`);

export function expandNetwork(description) {
  const { names } = description;
  const m = description.modules, l = description.links;
  const modules = new Array(m.idStep.length);
  let id = 0;
  for (let i = 0; i < modules.length; i++) {
    id += m.idStep[i];
    const name = fullName(names[m.name[i]], m.index[i]);
    modules[i] = {
      id, name, path: `${description.network}.${name}`, className: names[m.className[i]],
      x: m.x[i], y: m.y[i], placed: m.placed[i] === 1, submodules: m.submodules[i],
      icon: names[m.icon[i]] ?? null, iconColour: names[m.iconColour[i]] ?? null, iconTint: m.iconTint[i] < 0 ? null : m.iconTint[i],
    };
  }
  for (const { iconSize, shape, modules: members } of description.looks) {
    const look = { iconSize: iconSize ?? null, shape: shape ?? null };
    for (const place of members) modules[place].look = look;
  }
  const links = new Array(l.from.length);
  for (let i = 0; i < links.length; i++) {
    links[i] = {
      a: modules[l.from[i]], b: modules[l.to[i]],
      line: l.line[i] < 0 ? undefined : description.lines[l.line[i]], lower: l.lower[i] < 0 ? null : modules[l.lower[i]], place: i,
    };
  }
  // Made when asked: few links are ever looked at.
  const gateOf = (link) => fullName(names[l.fromGate[link.place]], l.fromIndex[link.place]);
  return { network: description.network, id: description.id, parent: description.parent, modules, links, gateOf };
}
